#include "registry/banco_cad.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

#include "core/binders.h"
#include "core/dberror.h"
#include "core/dbgrid.h"
#include "core/dbmessages.h"
#include "core/prompts.h"
#include "core/u_dm.h"

namespace zub {

namespace {

// Limits what the user types into an edit, not what the edit shows: a longer
// name stored through the grid is shown whole and may be shortened, but typing
// cannot make a text longer than the limit. (A maximum length on the edit would
// cut the stored name on display and on the next keystroke.)
class TypedLengthValidator : public QValidator {
public:
    TypedLengthValidator(int limit, QLineEdit *edit) : QValidator(edit), m_limit(limit)
    {
        // The text before an edit: the validator runs before textChanged is sent.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &t) { m_before = int(t.size()); });
    }
    State validate(QString &input, int &) const override
    {
        return input.size() > m_limit && input.size() > m_before ? Invalid : Acceptable;
    }

private:
    int m_limit;
    int m_before = 0;
};

} // namespace

TBancoCad::TBancoCad(QWidget *parent) : Screen(QStringLiteral("pn_banco_cad"), QStringLiteral("Bancos"), parent)
{
    auto *lay = titledLayout();

    auto *body = new QHBoxLayout;
    lay->addLayout(body, 1);

    auto *left = new QVBoxLayout;
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Buscar banco :"), this));
    ed_busca_banco = new QLineEdit(this);
    ed_busca_banco->setObjectName("ed_busca_banco");
    ed_busca_banco->setFixedWidth(300);
    busca->addWidget(ed_busca_banco, 1);
    busca->addStretch(1);
    left->addLayout(busca);
    dbg_banco_cad = new DbGrid(this);
    dbg_banco_cad->setObjectName("dbg_banco_cad");
    left->addWidget(dbg_banco_cad, 1);
    dbg_banco_cad->setFixedWidth(520);
    body->addLayout(left);

    auto *form = new QGridLayout;
    form->setVerticalSpacing(6);
    dbe_num_banco = new QLineEdit(this);
    dbe_num_banco->setObjectName("dbe_num_banco");
    dbe_num_banco->setMaximumWidth(80);
    dbe_nom_banco = new QLineEdit(this);
    dbe_nom_banco->setObjectName("dbe_nom_banco");
    dbe_nom_banco->setValidator(new TypedLengthValidator(30, dbe_nom_banco));
    dbe_nom_banco->setMaximumWidth(320);
    dbe_vl_doc = new QLineEdit(this);
    dbe_vl_doc->setObjectName("dbe_vl_doc");
    dbe_vl_doc->setMaximumWidth(120);
    form->addWidget(new QLabel(QStringLiteral("Numero do Banco"), this), 0, 0);
    form->addWidget(dbe_num_banco, 1, 0);
    form->addWidget(new QLabel(QStringLiteral("Nome do Banco"), this), 2, 0);
    form->addWidget(dbe_nom_banco, 3, 0);
    form->addWidget(new QLabel(QStringLiteral("Valor do doc"), this), 4, 0);
    form->addWidget(dbe_vl_doc, 5, 0);
    bt_novo_banco = new QPushButton(QStringLiteral("Novo Banco"), this);
    bt_novo_banco->setObjectName("bt_novo_banco");
    bt_insere_alt_banco = new QPushButton(QStringLiteral("Validar / Atualizar dados incluidos ou alterados"), this);
    bt_insere_alt_banco->setObjectName("bt_insere_alt_banco");
    form->addWidget(bt_novo_banco, 6, 0, Qt::AlignLeft);
    form->addWidget(bt_insere_alt_banco, 7, 0, Qt::AlignLeft);
    form->setRowStretch(8, 1);
    body->addSpacing(16);
    body->addLayout(form);
    body->addStretch(1);

    connect(bt_novo_banco, &QPushButton::clicked, this, &TBancoCad::bt_novo_bancoClick);
    connect(bt_insere_alt_banco, &QPushButton::clicked, this, &TBancoCad::bt_insere_alt_bancoClick);
}

void TBancoCad::bindControls()
{
    DataSource *ds = dm->dataSource("ds_banco");
    dbg_banco_cad->setColumns({{"num_banco", QStringLiteral("Numero"), 70},
                               {"nom_banco", QStringLiteral("Nome do Banco"), 320},
                               {"valor_doc", QStringLiteral("Valor de doc"), 100}});
    dbg_banco_cad->setReadOnlyFields({"ID_BANCO"});
    dbg_banco_cad->setDataSource(ds);
    bindLineEdit(dbe_num_banco, ds, "num_banco");
    bindLineEdit(dbe_nom_banco, ds, "nom_banco");
    bindLineEdit(dbe_vl_doc, ds, "valor_doc");
    bindFilterEdit(ed_busca_banco, dm->cds_banco, {"nom_banco"});
}

void TBancoCad::activate()
{
    if (bindOnce())
        bindControls();
    guard([&] {
        ClientDataSet *ds = dm->cds_banco;
        ds->close();
        ds->open();
        ds->last();
        ds->insert();
    });
}

void TBancoCad::bt_novo_bancoClick()
{
    guard([&] {
        ClientDataSet *ds = dm->cds_banco;
        ds->last();
        ds->insert();
    });
}

void TBancoCad::bt_insere_alt_bancoClick()
{
    guard([&] {
        // Every change is tried; a refused one is shown with its reason and stays pending.
        store(dm->cds_banco, StoreMode::RowByRow, QStringLiteral("Banco inserido / Atualizado com sucesso !"),
              QStringLiteral("Banco não inserido/atualizado..."));
    });
}

} // namespace zub
