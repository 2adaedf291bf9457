#pragma once
// The work variables that several screens share: what one screen sets and
// another reads, kept apart from every page so that a page made later starts
// from it. (Everything a later step of the deposit list reads is in the run's
// result object instead.)
#include <QDate>
#include <QString>

namespace zub {

struct SharedState {
    // Work date of the surgeon screen: its picker's date, the date as
    // year-month-day without leading zeros (2020-1-5), the month number, the
    // year and the day of its day search. The anesthetist screen's professional
    // box sets them too.
    QDate surgeonDate;
    QString dt_exec, mes_trab, ano_trab, dia_trab;
    // The fee percent text of the last anesthetist calculation or save (the
    // surgeon save computes its own before use).
    QString tx_zelpa;
    // First visits of the production screens; reset each time the main window is shown.
    int cc = 0, dt_prod = 0, dt_anest = 0;
    // The base name of a merged invoice PDF: set by every list of the fiscal
    // analysis and the inspection screens, read by their merges.
    QString nomenotas;
    // The folder of the last invoice PDF file chosen for storing, where the
    // next choice starts (empty: the work folder).
    QString nota_dir;
    // The text the analysis screen's company box shows (empty until a company
    // is chosen there): the inspection lists take it as nomenotas.
    QString empresa_analise;
};

SharedState &shared();

} // namespace zub
