#pragma once
// The changes of a payer's clinical staff between two months
// (pn_lista_alt_clinico): who joined, who left, their count and the copy.
#include "core/kit/screen.h"
#include "ui_lista_alt_clinico.h"

namespace zub {

class ListChooser;

class TListaAltClinico : public Screen {
    Q_OBJECT
public:
    explicit TListaAltClinico(QWidget *parent = nullptr);
    // ListadealteraodocorpoclinicoparaCRM1Click: the earlier month a year
    // back, the current one 90 days back, the companies read again.
    void activate() override;
    void Button12Click();
    void bt_lista_sairamClick();
    void bt_grade_corpo_clinicoClick();

protected:
    void bindControls() override;

private:
    void list(bool joined);

    Ui::TListaAltClinico ui;
    ListChooser *m_pagador = nullptr;
};

} // namespace zub
