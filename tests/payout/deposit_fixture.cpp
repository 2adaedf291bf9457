/*
 * Fills the test client database with the deposit fixture's registers and production rows, and
 * sets up the fixture class the deposit tests derive from. insertRegisters must run before
 * insertProduction, which reads the payer's name and ISS flag back from the registers.
 * DepositDbTest::SetUp fixes the clock at 17/12/2020 09:30, logs in, inserts the registers and
 * opens the company dataset that params() later relocates on.
 */
#include "payout/deposit_fixture.h"

#include "core/base/settings.h"
#include "core/data/u_dm.h"

namespace depfix {

// Three providers: the group company (empresa_do_grupo 's'), an outside company, and a payer
// (pagador 's', ret_iss_como_tomador 2). The bound values fill the id and name pairs in that
// order.
void insertRegisters(zubtest::TestDatabases *dbs)
{
    const QString db = dbs->clientDb();
    dbs->exec(db,
              "insert into prestador (id_prest, r_social, cnpj_prest, empresa_do_grupo, simples, pagador, tx_ate_medico, "
              "imposto_total, n_banco, ag, cc, exige_lanc_ind, exige_nota_ind, emite_nota_individual, informa_liq, "
              "administrador, email_copia, ret_iss_como_tomador) values "
              "(?, ?, '11222333000181', 's', 'n', 'n', 27.5, 16.33, 1, '0001', '1111-1', 'n', 'n', 'n', 'n', "
              "'adm.grupo@example.com', 'copia.grupo@example.com', 0),"
              "(?, ?, '44555666000199', 'n', 'n', 'n', 27.5, 16.33, 237, '0002', '2222-2', 'n', 'n', 'n', 's', "
              "'adm.externa@example.com', '', 0),"
              "(?, ?, '77888999000100', 'n', 'n', 's', 27.5, 10, 341, '0003', '3333-3', 'n', 'n', 'n', 'n', "
              "'contas.pagador@example.com', '', 2)",
              {kGroup, kGroupName, kOutside, kOutsideName, kPayer, kPayerName});
    // The partner (socio 's', desco 13) is tied to the group company by CNPJ and id; the other
    // professional (desco 10) is tied to the outside company.
    dbs->exec(db,
              "insert into medicos (numero, nome, cpf, email, banco, agencia, conta, socio, desco, desc_almoco, "
              "registrado, em_atividade_med, cnpj_assoc, id_emp_med_assoc, nome_emp_assoc) values "
              "(?, ?, '11122233344', 'paulo@example.com', '237', '1234', '5678-9', 's', 13, 25, 's', 's', "
              "'11222333000181', ?, ?),"
              "(?, ?, '55566677788', 'ana@example.com', '1', '4321', '9876-5', 'n', 10, 25, 'n', 's', "
              "'44555666000199', ?, ?)",
              {kPartner, kPartnerName, kGroup, kGroupName, kOther, kOtherName, kOutside, kOutsideName});
    dbs->exec(db, "insert into local_zub (loc_local, cidade_local) values (?, 'Campinas'), (?, 'Valinhos')",
              {kPlaceA, kPlaceB});
}

// Returns the highest numero after the insert, taken as the new row's number.
int insertProduction(zubtest::TestDatabases *dbs, const Production &p)
{
    const QString db = dbs->clientDb();
    // Any professional other than kPartner gets the other professional's name, values and company.
    const bool partner = p.professional == kPartner;
    // If no provider has that id, value(0) gives an empty list, so the payer name and ISS flag go
    // in as null.
    const QVariantList payer =
        dbs->rows(db, "select r_social, ret_iss_como_tomador from prestador where id_prest=?", {p.payer}).value(0);
    // The save's texts, as they reach the columns.
    const QVariantList values = {
        p.professional,
        partner ? kPartnerName : kOtherName,
        p.date,
        partner ? "COLECISTECTOMIA TESTE" : "CONSULTA TESTE",
        partner ? "1500" : "625",                    // valor
        "1",                                         // qzub
        partner ? "1500" : "625",                    // vzub
        partner ? "1200" : "500",                    // v_menos_reten
        partner ? "13.000" : "10",                   // tx_zelpa
        partner ? "156" : "50",                      // v_ret_p_zelpa
        "0",                                         // tx_anest
        "0",                                         // v_anest
        partner ? "1044" : "400",                    // v_prof
        p.date < QDate(2020, 1, 1) ? QVariant("0.00") : payer.value(1), // iss_retido
        partner ? "1200" : "500",                    // v_tot_zub
        p.place,
        "obs",
        "20",                                        // reten
        partner ? "s" : "n",                         // socio_zub
        partner ? "11222333000181" : "44555666000199",
        partner ? kGroupName : kOutsideName,
        partner ? kGroup : kOutside,
        "0", "0", "0",                               // desc_n_socio, v_imp_anest, v_imp_prof
        "27.5",                                      // tx_total_ate_medico
        "n",                                         // opta_simples
        partner ? "0" : "50",                        // desc_equipamento
        payer.value(0),
        QString::number(p.payer),
        "admin",
        "2020-12-01 10:00:00",
        p.dtSolicNota,
        p.zubDif,
        p.dataDeposito,
    };
    // The column list and the 35 placeholders must keep the exact order of the values list. Worked
    // partner net: 1500 less 20 % retention gives 1200; less 13 % (156) gives v_prof 1044. For the
    // other professional: 500 less 50 gives 450; less the 50 equipment discount gives 400.
    dbs->exec(db,
              "insert into zubernacolo (id_nome,nome,data,procedimento,valor,qzub,vzub,v_menos_reten,tx_zelpa,"
              "v_ret_p_zelpa,tx_anest,v_anest,v_prof,iss_retido,v_tot_zub,loc_zub,obs_zub,reten,socio_zub,cnpj_zub,"
              "r_social_zub,id_prest_zub,desc_n_socio,v_imp_anest,v_imp_prof,tx_total_ate_medico,opta_simples,"
              "desc_equipamento,nom_prestador_pagador_zub,id_prestador_pagador,zub_user,zub_dt_lanc,dt_solic_nota,"
              "zub_dif,data_deposito) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              values);
    return dbs->scalar(db, "select max(numero) from zubernacolo").toInt();
}

// Writes the same date and payer twice: first with Production's default professional, then for
// kOther.
void insertBoth(zubtest::TestDatabases *dbs, const QDate &date, int payer)
{
    Production p;
    p.date = date;
    p.payer = payer;
    insertProduction(dbs, p);
    p.professional = kOther;
    insertProduction(dbs, p);
}

// Login comes before the register inserts and opening cds_cad_emp, and the registers must be in
// place before any test reads them. A failed login ends SetUp at that assertion.
void DepositDbTest::SetUp()
{
    DmTest::SetUp();
    clockNow = std::make_unique<zubtest::FixedClock>(QDateTime(QDate(2020, 12, 17), QTime(9, 30)));
    // The access log needs the firm's public-address page.
    web = std::make_unique<zubtest::HttpServer>();
    // The local server answers the public-address page, and the settings point there instead of
    // the firm's site.
    web->put("/ip.php", "Seu IP publico : 203.0.113.9");
    zub::settings().webAddress = web->url();
    ASSERT_TRUE(loginAs("admin", zubtest::demoAdminPassword()));
    insertRegisters(dbs);
    zub::dm->cds_cad_emp->open();
}

void DepositDbTest::TearDown()
{
    // Drops the fixed clock before the base teardown, undoing SetUp in reverse order.
    clockNow.reset();
    DmTest::TearDown();
}

zub::DepositParams DepositDbTest::params(const QDate &workDate, int payer, const QString &modo)
{
    zub::DepositParams p;
    // The refresh lets a provider inserted after SetUp be found. If locate fails, the test is
    // marked failed but the payer is still read from whatever row is current.
    zub::dm->cds_cad_emp->refresh();
    EXPECT_TRUE(zub::dm->cds_cad_emp->locate("id_prest", payer));
    p.payer = zub::DepositPayer::fromCurrentRow(zub::dm->cds_cad_emp);
    p.workDate = workDate;
    // Seven place slots: only the first holds kPlaceA, and the rest are empty.
    p.places = {kPlaceA, "", "", "", "", "", ""};
    p.modo = modo;
    p.login = "admin";
    p.depositDate = QDate(2020, 12, 10);
    return p;
}

} // namespace depfix
