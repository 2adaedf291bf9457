#pragma once
// TDistribuicaoAno: the distribution of a year (panel pn_distribuicao_ano):
// per issuing company, the sum of its quarterly surpluses, the group companies
// alone when "Empresas associadas" is checked. It shows the same result as the
// quarterly tax screen: a search on either replaces what both grids show.
#include "core/kit/screen.h"
#include "ui_distribuicao_ano.h"

namespace zub {

class TDistribuicaoAno : public Screen {
    Q_OBJECT
public:
    explicit TDistribuicaoAno(QWidget *parent = nullptr);

    // Offers the years from 2012 to the current one and writes the current year.
    void activate() override;

public slots:
    void Button60Click(); // "Busca Distribuição do ano"
    void Button59Click(); // "Copia Grade"

protected:
    void bindControls() override;

private:
    Ui::TDistribuicaoAno ui;
};

} // namespace zub
