#include "registry/local_zub_cad.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dberror.h"
#include "core/dbgrid.h"
#include "core/dbmessages.h"
#include "core/prompts.h"
#include "core/u_dm.h"

namespace zub {

TLocalZub::TLocalZub(QWidget *parent)
    : Screen(QStringLiteral("pn_local_zub"), QStringLiteral("Gerenciamento de local da atividade"), parent)
{
    auto *lay = titledLayout();

    auto *novo = new QHBoxLayout;
    novo->addWidget(new QLabel(QStringLiteral("Digite aqui o local:"), this));
    ed_nome_local = new QLineEdit(this);
    ed_nome_local->setObjectName("ed_nome_local");
    ed_nome_local->setMaximumWidth(420);
    novo->addWidget(ed_nome_local, 1);
    bt_inclui_loc_zub = new QPushButton(QStringLiteral("Incluir Local Acima"), this);
    bt_inclui_loc_zub->setObjectName("bt_inclui_loc_zub");
    novo->addWidget(bt_inclui_loc_zub);
    novo->addStretch(1);
    lay->addLayout(novo);

    dbg_locais = new DbGrid(this);
    dbg_locais->setObjectName("dbg_locais");
    dbg_locais->setMaximumWidth(640);
    lay->addWidget(dbg_locais, 1);

    auto *rodape = new QHBoxLayout;
    bt_salva_local = new QPushButton(QStringLiteral("Salvar Alteração"), this);
    bt_salva_local->setObjectName("bt_salva_local");
    rodape->addWidget(bt_salva_local);
    auto *aviso = new QLabel(QStringLiteral("Para excluir um registro entre em contato com o administrador do sistema"),
                             this);
    aviso->setObjectName("lb_exclui_local");
    rodape->addWidget(aviso);
    rodape->addStretch(1);
    lay->addLayout(rodape);

    connect(bt_inclui_loc_zub, &QPushButton::clicked, this, &TLocalZub::bt_inclui_loc_zubClick);
    connect(bt_salva_local, &QPushButton::clicked, this, &TLocalZub::bt_salva_localClick);
}

void TLocalZub::activate()
{
    if (bindOnce()) {
        dbg_locais->setColumns({{"id_local", QStringLiteral("id_local"), 70},
                                {"loc_local", QStringLiteral("Local "), 520}});
        // The id is what invoices store for a place.
        dbg_locais->setReadOnlyFields({"id_local"});
        dbg_locais->setDataSource(dm->dataSource("ds_loc_zub"));
    }
    guard([&] {
        dm->cds_loc_zub->close();
        dm->cds_loc_zub->open();
    });
}

void TLocalZub::reabre()
{
    dm->cds_loc_zub->close();
    dm->cds_loc_zub->open();
    dm->cds_loc_zub->last();
}

void TLocalZub::bt_inclui_loc_zubClick()
{
    const QString nome = ed_nome_local->text();
    if (nome.trimmed().isEmpty())
        return;
    guard([&] {
        try {
            dm->m_sqlq_pag->run(QStringLiteral("insert into local_zub (loc_local) values (:loc_local)"),
                                {{"loc_local", nome}});
        } catch (const DbError &e) {
            // The typed name stays in the edit to be corrected.
            prompts().error(friendlyDbMessage(e));
            return;
        }
        reabre();
        ed_nome_local->clear();
    });
}

void TLocalZub::bt_salva_localClick()
{
    guard([&] {
        // A refused change is shown with its reason and stays in the grid, so
        // the list is read again only after everything was stored.
        if (store(dm->cds_loc_zub, StoreMode::AllOrNothing, QString(), QString()))
            reabre();
    });
}

} // namespace zub
