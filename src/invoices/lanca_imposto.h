#pragma once
// TLancaImposto: the taxes paid by the companies (panel pn_lanca_imposto). The
// screen reopens the taxes paid and the tax revenue codes; it records nothing yet.
#include "core/kit/screen.h"

namespace zub {

class TLancaImposto : public Screen {
    Q_OBJECT
public:
    explicit TLancaImposto(QWidget *parent = nullptr) : Screen(parent) {}
    void activate() override;
};

} // namespace zub
