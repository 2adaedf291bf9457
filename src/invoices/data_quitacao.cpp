#include "invoices/data_quitacao.h"

#include "core/base/clock.h"
#include "core/base/prompts.h"
#include "core/kit/listchooser.h"
#include "invoices/invoices_data.h"
#include "invoices/invoices_sql.h"

namespace zub {

TDataQuitacao::TDataQuitacao(QWidget *parent) : Screen(parent)
{
    ui.setupUi(this);
    onClick(ui.Button19, &TDataQuitacao::Button19Click);
    onClick(ui.Button18, &TDataQuitacao::Button18Click);
    onClick(ui.Button21, &TDataQuitacao::Button21Click);
}

void TDataQuitacao::bindControls()
{
    InvoicesData &d = invoicesData();
    m_tomad = bindChooser(ui.dbl_q_tomad, d.cds_q_tomad, "id_prest", "r_social");
    m_prest = bindChooser(ui.dbl_q_prest, d.cds_q_prest, "id_prest", "r_social");
    bindLookup(ui.dbl_forma_pag, d.ds_quit, "forma_pag", d.cds_forma_pag, "Id_forma_pag", "forma");
    bind(ui.dbt_quit_tomad, d.ds_quit, "lk_tomad");
    bind(ui.dbt_quit_prest, d.ds_quit, "lk_prest");
    bind(ui.dbt_quit_val, d.ds_quit, "vlr_bruto_cont");
    ui.dbg_dt_quitacao->setColumns({
        {"id_cont", QStringLiteral("id_cont"), 60},
        {"lk_tomad", QStringLiteral("Tomador"), 200},
        {"lk_prest", QStringLiteral("Prestador"), 200},
        {"num_nota", QStringLiteral("Número da nota"), 100},
        {"data_dep", QStringLiteral("Data de quitação"), 100},
        {"vlr_bruto_cont", QStringLiteral("Valor dos Serviços"), 110},
        {"vlr_liq_cont", QStringLiteral("Valor liquido"), 100},
        {"cod_nota", QStringLiteral("cod_nota"), 80},
        {"descricao_nota", QStringLiteral("descricao_nota"), 200},
        {"os_nota", QStringLiteral("os_nota"), 70},
        {"emissao_cont", QStringLiteral("Emissão"), 85},
        {"compet_cont", QStringLiteral("Competência"), 85},
        {"lk_forma_pa", QStringLiteral("Forma de pagto"), 110},
        {"dt_trabalhos", QStringLiteral("Mês do trabalho"), 100},
        {"lk_loc", QStringLiteral("Local de trabalhos"), 180},
    });
    // The date and the payment form are stored through their own controls.
    ui.dbg_dt_quitacao->setReadOnly(true);
    ui.dbg_dt_quitacao->setDataSource(d.ds_quit);
    // A payment form chosen, or a settlement the server refused, waits only on
    // the invoice shown: moving to another one asks first, so that a later
    // store never writes it unseen.
    askBeforeLeavingRow(d.cds_quit, QStringLiteral("A quitação escolhida para esta nota não foi gravada. Deseja "
                                                   "descartá-la ?"));
}

void TDataQuitacao::activate()
{
    InvoicesData &d = invoicesData();
    for (ClientDataSet *list : {d.cds_forma_pag, d.cds_q_tomad, d.cds_q_prest, d.cds_quit_loc}) {
        list->close();
        list->open();
    }
    // Until the user picks one, the taker is the first company of the list.
    if (m_tomad && !m_tomad->hasChoice())
        m_tomad->choose(0);
    const QDate today = clock().now().date();
    ui.dtp_dt_quit->setDate(today);
    ui.dtp_q_ini->setDate(QDate(today.year(), today.month(), 1));
    ui.dtp_q_fim->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

bool TDataQuitacao::hasInvoice() const
{
    const ClientDataSet *q = invoicesData().cds_quit;
    return q->isActive() && !q->isEmpty();
}

void TDataQuitacao::Button19Click()
{
    if (!ui.dtp_q_ini->check(true) || !ui.dtp_q_fim->check(true))
        return;
    InvoicesData &d = invoicesData();
    // The statement is built from fixed pieces; the period and the companies are bound.
    QString sql = QString::fromLatin1(invoices_sql::kQuit);
    ClientDataSet *q = d.cds_quit;
    // A checked box narrows the list to its company, which must be chosen.
    const auto company = [&](QCheckBox *box, ListChooser *chooser, const char *piece, const char *param,
                             const char *missing) {
        if (!box->isChecked())
            return true;
        if (!chooser->sync()) {
            prompts().message(QString::fromUtf8(missing));
            return false;
        }
        sql += QString::fromLatin1(piece);
        q->setParam(QString::fromLatin1(param), chooser->list()->value("id_prest"));
        return true;
    };
    if (!company(ui.chb_q_tomad, m_tomad, invoices_sql::kQuitTomador, "tomador", "Escolha o tomador.") ||
        !company(ui.chb_q_prest, m_prest, invoices_sql::kQuitPrestador, "prestador", "Escolha o prestador."))
        return;
    q->close();
    q->setSql(sql);
    q->setParam("inicio", ui.dtp_q_ini->date());
    q->setParam("fim", ui.dtp_q_fim->date());
    attempt(QStringLiteral("As notas não foram listadas"), [&] { q->open(); });
}

void TDataQuitacao::Button18Click()
{
    if (!hasInvoice())
        return;
    ClientDataSet *q = invoicesData().cds_quit;
    // A payment form chosen in its box is already in the invoice's row.
    q->flushControls();
    if (q->isNull("forma_pag")) {
        prompts().message(QStringLiteral("Escolha uma forma de pagamento"));
        return;
    }
    if (!ui.dtp_dt_quit->check(true))
        return;
    q->setValue("data_dep", ui.dtp_dt_quit->date());
    if (store(q, StoreMode::AllOrNothing, QString(), QString()))
        q->refresh();
}

void TDataQuitacao::Button21Click()
{
    if (!hasInvoice())
        return;
    ClientDataSet *q = invoicesData().cds_quit;
    const QString text =
        QStringLiteral("Deletar data de depósito da nota : ") + q->text("id_cont") + QStringLiteral(" ?");
    // Cancel leaves everything as it is.
    if (prompts().confirm2(text, QStringLiteral("Zubernacolo"), QStringLiteral("Sim"), QStringLiteral("Cancelar")) !=
        mrYes)
        return;
    q->setValue("data_dep", QVariant());
    if (!store(q, StoreMode::AllOrNothing, QString(), QStringLiteral("O programa deve ser reinicializado")))
        return;
    q->refresh();
    q->last();
}

} // namespace zub
