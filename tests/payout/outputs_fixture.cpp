/*
 * Sets up the payout screen's output tests. SetUp points the text-message and mail settings, and
 * the payer's and group's records, at the test mail server, and empties the mail log. runList
 * opens the deposit screen, fills in the work date, payer, place and, optionally, a request date,
 * then generates the list and clears the prompts, so each output starts from a fresh run.
 * addCompany adds a company, its professional and a copy of the partner's work rows. request and
 * sendStatements click an output button and drive its recipients dialog through sendFrom, and
 * heldForSending tells whether the window is locked by a running send.
 */
#include "payout/outputs_fixture.h"

#include <QComboBox>
#include <QCheckBox>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "core/base/settings.h"
#include "core/kit/datepicker.h"
#include "payout/u_m_geridas.h"
#include "payout/u_m_relatorio.h"

using namespace depfix;
namespace ui = zubtest::ui;

namespace outfix {

void OutputsTest::SetUp()
{
    // Runs before the settings below, which read the mail server's host and password.
    WithMailServer::SetUp();
    zub::AppSettings &s = zub::settings();
    s.smsGateway = kGateway;
    s.xrbnServer = mail->host();
    s.xrbnPassword = mail->password();
    s.xrbnMailbox1 = kMailbox1;
    s.xrbnMailbox2 = kMailbox2;
    // The payer sends from kPayerMail through the test mail server, so its messages reach that
    // server.
    dbs->exec(dbs->clientDb(),
              "update prestador set end_prest='RUA DO PAGADOR 10', mun_prest='Campinas', tipo_iss='perc', "
              "mail_remet=?, mail_remet_serv=?, mail_remet_pass=? where id_prest=?",
              {kPayerMail, mail->host(), mail->password(), kPayer});
    // The group gets two admin cell numbers and its own address and tax fields.
    dbs->exec(dbs->clientDb(), "update prestador set cel_adm_1=11987654321, cel_adm_2=19912345678, "
                               "end_prest='AV. DO GRUPO 5', mun_prest='Valinhos', tipo_iss='prof', abate_pis_cof='s' "
                               "where id_prest=?",
              {kGroup});
    // The mail log holds only what the tests send.
    dbs->exec(dbs->clientDb(), "delete from cont_mail_notas");
}

void OutputsTest::runList(const QString &workDate, const QString &requestDate, const QString &place,
                          const QString &payer)
{
    // The main window takes the keyboard again after a dialog.
    ui::showActive(win.get());
    openScreen();
    typeDate("dtp_trab", workDate);
    ui::pick(child<QComboBox>("dbl_pagador_gera_dep"), payer);
    ui::pick(child<QComboBox>("ddbl_loc_dep1"), place);
    // An empty request date leaves the box and the date list as they are.
    if (!requestDate.isEmpty()) {
        // Ticked, unless a run before left it so.
        if (!child<QCheckBox>("chb_dt_sol")->isChecked())
            QTest::mouseClick(child<QCheckBox>("chb_dt_sol"), Qt::LeftButton);
        auto *dates = child<QComboBox>("dbl_dt_sol");
        // Picks the first entry that starts with the given date. If no entry does, the list keeps
        // its current choice.
        for (int i = 0; i < dates->count(); ++i)
            if (dates->itemText(i).startsWith(requestDate)) {
                ui::pick(dates, dates->itemText(i));
                break;
            }
    }
    click("bt_gera_lista_dep");
    // The competence of the invoices: any day but today.
    typeDate("dtp_comp_notas", QStringLiteral("30/11/2020"));
    // Drops the run's prompts, so a test sees only those of its own act.
    prompts->clear();
}

// A company of the group (or outside it) with one professional whose
// work of 10/11/2020 at place A copies the partner's.
void OutputsTest::addCompany(int id, const QString &name, const QString &admin, int professional, const QString &who,
                         bool group)
{
    const QString db = dbs->clientDb();
    // Seven nines followed by the id padded to seven digits: id 611 gives 99999990000611.
    const QString cnpj = QStringLiteral("9999999%1").arg(id, 7, 10, QLatin1Char('0'));
    dbs->exec(db,
              "insert into prestador (id_prest, r_social, cnpj_prest, empresa_do_grupo, simples, pagador, "
              "tx_ate_medico, imposto_total, n_banco, exige_lanc_ind, exige_nota_ind, emite_nota_individual, "
              "informa_liq, administrador, email_copia) values (?, ?, ?, ?, 'n', 'n', 27.5, 16.33, 1, 'n', 'n', "
              "'n', 'n', ?, '')",
              {id, name, cnpj, group ? "s" : "n", admin});
    dbs->exec(db,
              "insert into medicos (numero, nome, cpf, email, banco, socio, desco, desc_almoco, registrado, "
              "em_atividade_med, cnpj_assoc, id_emp_med_assoc, nome_emp_assoc) values (?, ?, '', '', '1', 's', 13, "
              "0, 's', 's', ?, ?, ?)",
              {professional, who, cnpj, id, name});
    // Copies every zubernacolo row of kPartner under the new professional, company and group flag.
    // The other columns keep the partner's values.
    dbs->exec(db,
              "insert into zubernacolo (id_nome,nome,data,procedimento,valor,qzub,vzub,v_menos_reten,tx_zelpa,"
              "v_ret_p_zelpa,v_prof,iss_retido,v_tot_zub,loc_zub,obs_zub,reten,socio_zub,cnpj_zub,r_social_zub,"
              "id_prest_zub,tx_total_ate_medico,opta_simples,nom_prestador_pagador_zub,id_prestador_pagador,"
              "zub_user,zub_dt_lanc) select ?, ?, data, procedimento, valor, qzub, vzub, v_menos_reten, tx_zelpa, "
              "v_ret_p_zelpa, v_prof, iss_retido, v_tot_zub, loc_zub, obs_zub, reten, ?, ?, ?, ?, "
              "tx_total_ate_medico, opta_simples, nom_prestador_pagador_zub, id_prestador_pagador, zub_user, "
              "zub_dt_lanc from zubernacolo where id_nome=?",
              {professional, who, group ? "s" : "n", cnpj, name, id, kPartner});
}

void OutputsTest::click(const char *button) { ui::click(child<QPushButton>(button)); }

template <typename T>
QStringList OutputsTest::sendFrom(const char *button, const QString &title, const char *enviar,
                                  std::function<void(T *)> act)
{
    QStringList captions;
    // The hook is set before the click, since the dialog opens during it. It records each box's
    // caption, lets act change the dialog, then presses the send button.
    whenShown<T>(title, [&](T *d) {
        for (QCheckBox *b : d->boxes())
            captions << b->text();
        if (act)
            act(d);
        ui::click(ui::find<QPushButton>(d, enviar));
    });
    click(button);
    return captions;
}

QStringList OutputsTest::request(const char *button, std::function<void(zub::Tf_mail_geridas *)> act)
{
    return sendFrom<zub::Tf_mail_geridas>(button, QStringLiteral("E-mail para:"), "bt_envia_mail_ger", std::move(act));
}

QStringList OutputsTest::sendStatements(std::function<void(zub::Tf_relatorio *)> act)
{
    return sendFrom<zub::Tf_relatorio>("bt_relatorio", QStringLiteral("Relatório para :"), "bt_envia_relatorio",
                                       std::move(act));
}

bool OutputsTest::heldForSending()
{
    auto *cancel = win->findChild<QPushButton *>("bt_cancelar_execucao");
    // Held only when all of these are true: the cancel button shows, the menu bar is off, the
    // version timer is stopped, the listed controls are all disabled, and pg1 and lb_pb1 stay
    // enabled.
    bool held = cancel && cancel->isVisible() && !win->menuBar()->isEnabled() && !win->timer_versao->isActive();
    for (const char *name : {"bt_gera_lista_dep", "bt_sol_not_ger", "bt_sol_not_ext", "bt_relatorio", "dbg_gera_ret",
                             "dtp_trab", "dbl_pagador_gera_dep"})
        held = held && !child<QWidget>(name)->isEnabled();
    return held && child<QWidget>("pg1")->isEnabled() && child<QWidget>("lb_pb1")->isEnabled();
}

} // namespace outfix
