#pragma once
// TEmpresasCad: the company register (panel pn_empresas_cad). One grid and one
// form over the shared company cursor cds_cad_emp: the professionals'
// companies, the payers and the firms of the group. Changes stay pending in the
// dataset until "Validar / Atualizar dados incluidos ou alterados" stores them.

#include "core/kit/screen.h"
#include "ui_empresas_cad.h"

namespace zub {

class TEmpresasCad : public Screen {
    Q_OBJECT
public:
    explicit TEmpresasCad(QWidget *parent = nullptr);

    // Sets the payer box by the contract and reopens the companies and the bank list.
    void activate() override;

public slots:
    void bt_inclui_empClick();
    void bt_valida_cad_empClick();

protected:
    void bindControls() override;

private:
    void aplicaPagador();
    // Shows the first company that would be stored without a name (looking past
    // the name filter when it hides one), with the focus in its name; false when
    // every company to be stored has one.
    bool mostraEmpresaSemNome();
    int linhaSemNome() const;
    // Shows the first company to be stored whose administrator or copy e-mail
    // the mail senders could not send to, with the focus on that field and
    // its text as typed, and names the field; false when there is none.
    bool mostraEmailInvalido();

    Ui::TEmpresasCad ui;
};

} // namespace zub
