#pragma once
// The pages of the main window, one per screen, created right after it.
namespace zub {
class Tf_sistema;
// Creates every screen page of the main window, in the stack.
void createScreens(Tf_sistema *w);
} // namespace zub
