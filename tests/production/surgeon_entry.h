#pragma once
// The registers of an entry by the demo professional JULIANA FERREIRA LIMA
// (number 4, not a partner, fee percent 14.7, company 202 outside the group)
// for the payer 197 (ISS 2%), entered by admin at 09:30 on 17/12/2020.
#include "production/surgeon_fees.h"

namespace zubtest {

inline zub::surgeon_fees::EntryInput demoEntry()
{
    zub::surgeon_fees::EntryInput in;
    in.profNumber = 4;
    in.profName = "JULIANA FERREIRA LIMA";
    in.desco = 14.7;
    in.socio = "n";
    in.cnpjAssoc = "52739146000157";
    in.companyId = 202;
    in.companyName = "FERREIRA LIMA CIRURGIA LTDA";
    in.groupCompany = "n";
    in.txAteMedico = 27.5;
    in.simples = "n";
    in.payerId = 197;
    in.payerName = "HOSPITAL SANTA HELENA DE VALINHOS LTDA";
    in.payerIss = 2.0;
    in.user = "admin";
    in.now = QDateTime(QDate(2020, 12, 17), QTime(9, 30));
    return in;
}

} // namespace zubtest
