#pragma once
// The professionals of a company (p_lista_prof): those whose cnpj_assoc is the
// company's CNPJ, with their bank and phones, and the copy of the list.
#include "core/kit/screen.h"
#include "ui_lista_prof.h"

namespace zub {

class ListChooser;

class TListaProf : public Screen {
    Q_OBJECT
public:
    explicit TListaProf(QWidget *parent = nullptr);
    // Listaprofissionais1Click: the company master read again.
    void activate() override;
    void bt_lista_prof_empClick();
    void Button35Click();

protected:
    void bindControls() override;

private:
    void showCompany();

    Ui::TListaProf ui;
    ListChooser *m_empresa = nullptr;
};

} // namespace zub
