#pragma once
// Small behaviours of standard controls that several screens share.
class QLineEdit;

namespace zub {

// Turns what the user types or pastes into upper case, keeping the cursor where
// it was (an edit whose field the firm keeps in capitals).
void forceUpperCase(QLineEdit *edit);

} // namespace zub
