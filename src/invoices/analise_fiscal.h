#pragma once
// TAnaliseFiscal: the fiscal analysis (panel pn_analisefiscal). For a period it
// lists the invoices one company issued, every company's, the sums per issuer
// and the invoices the billing firm, QK or a chosen company issued, with their
// count and gross sum; and it shows the tax positions of the firms: what they
// received from other companies, the taxes withheld on it and, for the two
// firms, their PIS and COFINS against what they issued.
#include <QHash>

#include "core/kit/screen.h"
#include "invoices/invoice_statements.h"
#include "ui_analise_fiscal.h"

namespace zub {

class ListChooser;

class TAnaliseFiscal : public Screen {
    Q_OBJECT
public:
    explicit TAnaliseFiscal(QWidget *parent = nullptr);

    // The period becomes the current month; the companies are read again.
    void activate() override;

public slots:
    void bt_lista_emp_acimaClick();
    void bt_lista_notas_todas_empClick();
    void bt_somatorioClick();
    void bt_not_pela_zelpaClick();
    void bt_notas_emit_qkClick();
    void Button54Click();
    void btn_nota_para_zelpaClick();
    void bt_notas_p_qkClick();
    void Button16Click();
    void ed_fil_anafisChange();
    void Button32Click();

protected:
    void bindControls() override;

private:
    // The period typed, both ends read as dates; false (said) when either is none.
    bool periodo(invoice_statements::Periodo &p);
    invoice_statements::DataAnalise dataEscolhida() const;
    invoice_statements::TipoNota tipoEscolhido() const;
    // Opens the list of a statement, its sort and filter set again for its
    // columns. False (said) when it failed.
    bool abreLista(const invoice_statements::Statement &s);
    // The sum of a column over the list's rows (nulls as 0), filtered or not.
    double somaColuna(const QString &field) const;
    void mostraTotalBruto(const QString &field);
    void ajustaColunas();
    void emitidas(invoice_statements::ListaAnalise lista, const QString &nome, const QString &rotulo,
                  bool zera1708, const QString &empresa);
    void notasDadas(const invoice_statements::Posicao &p, const QString &nome, const QString &rotulo);
    // The company chosen in a lookup, as the master's current row; false when none.
    bool empresaEscolhida(ListChooser *c);

    Ui::TAnaliseFiscal ui;
    ListChooser *m_analEmp = nullptr;
    ListChooser *m_empNota = nullptr;
    QHash<QString, double> m_somas;
};

} // namespace zub
