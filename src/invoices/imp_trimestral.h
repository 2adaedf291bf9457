#pragma once
// TImpTrimestral: the quarterly tax of the group companies under the presumed
// profit (panel pn_imp_trimestral). One search per quarter and year gives a
// row per issuing group company, every figure computed by the server, and the
// totals of income tax, CSLL and the additional tax below the grid.
#include "core/kit/screen.h"
#include "ui_imp_trimestral.h"

namespace zub {

// The totals below the grid, each the sum of what the grid shows in its column.
struct QuarterTotals {
    double irapagar = 0;
    double adicional = 0;
    double cssllapagar = 0;
};
// Adds up the rows of the quarterly result (its FORMAT() texts) to the cent.
QuarterTotals quarterTotals(const ClientDataSet *trim);

class TImpTrimestral : public Screen {
    Q_OBJECT
public:
    explicit TImpTrimestral(QWidget *parent = nullptr);

    // Writes the current year into the year edit.
    void activate() override;

public slots:
    void Button48Click(); // "Por Trimestre"
    void Button44Click(); // "Copia Grade"

protected:
    void bindControls() override;

private:
    Ui::TImpTrimestral ui;
};

} // namespace zub
