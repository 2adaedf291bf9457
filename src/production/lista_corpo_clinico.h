#pragma once
// A payer's clinical staff (p_lista_corpo_clinico): who worked for it in a
// month, or who of those who ever worked for it sits on its ethics
// committee, with their count and the copy.
#include "core/kit/screen.h"
#include "production/fee_common.h"
#include "ui_lista_corpo_clinico.h"

namespace zub {

class ListChooser;

class TListaCorpoClinico : public Screen {
    Q_OBJECT
public:
    explicit TListaCorpoClinico(QWidget *parent = nullptr);
    // Listadeprofissionaisdocorpoclnico1Click: the month 30 days back, the
    // company master read again without its name filter.
    void activate() override;
    void bt_corpo_clinicoClick();
    void Button20Click();
    void bt_grade_corpo_clinicoClick();

protected:
    void bindControls() override;

private:
    void list(const fees::Statement &st);
    QVariant payerId() const;

    Ui::TListaCorpoClinico ui;
    ListChooser *m_pagador = nullptr;
};

} // namespace zub
