#pragma once
// A small payout world of its own for the deposit list tests: a group company
// with one partner, an outside company with one non-partner, a payer and two
// places, and production rows written column by column as the surgeon save
// stores them.
//
// The partner (601, bank 237, company bank 1): F 1200, fee 13 %, no anesthetist,
// no discount: v_prof 1044, v_ret_p_zelpa 156, vzub 1500 (table retention 20 %).
// The non-partner (602, bank 1, company bank 237): F 500, fee 10 %, equipment
// discount 50: v_prof 400, v_ret_p_zelpa 50, vzub 625. Each has 25 of lunch a month
// (the per-place list takes the lunch of one of its rows).
#include <QDate>
#include <QString>
#include <QVariant>
#include <ostream>

#include <memory>

#include "payout/deposit_run.h"
#include "support/dmfixture.h"
#include "support/httpserver.h"
#include "support/scripted.h"
#include "support/testdb.h"

namespace depfix {

constexpr int kGroup = 610;
constexpr int kOutside = 620;
constexpr int kPayer = 630;
constexpr int kPartner = 601;
constexpr int kOther = 602;

inline const QString kGroupName = QStringLiteral("GRUPO TESTE SERVICOS MEDICOS LTDA");
inline const QString kOutsideName = QStringLiteral("EXTERNA TESTE CLINICA LTDA");
inline const QString kPayerName = QStringLiteral("HOSPITAL PAGADOR TESTE");
inline const QString kPartnerName = QStringLiteral("PAULO SOCIO TESTE");
inline const QString kOtherName = QStringLiteral("ANA EXTERNA TESTE");
inline const QString kPlaceA = QStringLiteral("HOSPITAL TESTE A");
inline const QString kPlaceB = QStringLiteral("HOSPITAL TESTE B");

// The companies, professionals and places above.
void insertRegisters(zubtest::TestDatabases *dbs);

struct Production {
    int professional = kPartner;
    QDate date;
    QString place = kPlaceA;
    int payer = kPayer;
    QVariant dtSolicNota;   // written later by the invoice requests; NULL here unless set
    int zubDif = 0;
    QVariant dataDeposito;  // written later by the deposit list; NULL unless set
};

// One production row as the surgeon save stores it; returns its numero.
int insertProduction(zubtest::TestDatabases *dbs, const Production &p);
// The partner's and the non-partner's row of a work date.
void insertBoth(zubtest::TestDatabases *dbs, const QDate &date, int payer = kPayer);

// A database test of the payout: the fixture's registers, the company list
// open, the admin logged in at a fixed hour, and the public-address page the
// access log asks for.
class DepositDbTest : public zubtest::DmTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A run of the fixture's payer (or another) for a work date, place A only.
    static zub::DepositParams params(const QDate &workDate, int payer = kPayer, const QString &modo = "p");

    std::unique_ptr<zubtest::FixedClock> clockNow;
    std::unique_ptr<zubtest::HttpServer> web;
};

} // namespace depfix
