#include "registry/prof_cadastro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "core/accesslog.h"
#include "core/binders.h"
#include "core/dberror.h"
#include "core/helpers.h"
#include "core/prompts.h"
#include "core/u_dm.h"
#include "registry/form_layout.h"
#include "registry/prof_rules.h"

namespace zub {

namespace {

const QString kCpfRegistered = QStringLiteral("Já existe este CPF cadastrado para o profissional : ");
const QString kCpfValid = QStringLiteral("CPF VÁLIDO");
const QString kCpfInvalid = QStringLiteral("CPF  -  I N V Á L I D O ");

// Edits of the form: object name, field, caption, upper case, digits only.
struct EditSpec {
    const char *name;
    const char *field;
    const char *caption;
    bool upper;
    bool digits;
};

} // namespace

TProfCadastro::TProfCadastro(QWidget *parent)
    : Screen(QStringLiteral("pn_prof_cadastro"), QStringLiteral("CADASTRO DE PROFISSIONAL"), parent)
{
    QVBoxLayout *root = titledLayout();

    // Choosing a professional to change, or starting a new one.
    auto *pick = new QHBoxLayout;
    m_nomeMed = form::namedCombo("dbl_nome_med");
    m_nomeMed->setMinimumWidth(420);
    m_novo = form::namedButton("bt_novo_prof", QStringLiteral("Iniciar novo registro de profissional"));
    pick->addWidget(m_nomeMed);
    pick->addWidget(new QLabel(QStringLiteral("ou")));
    pick->addWidget(m_novo);
    pick->addStretch(1);
    root->addLayout(pick);

    auto edit = [this](const EditSpec &s) {
        QLineEdit *e = addEdit(QString::fromUtf8(s.name), QString::fromUtf8(s.field));
        if (s.upper)
            form::forceUpperCase(e);
        if (QByteArray(s.field).endsWith("data") || QByteArray(s.field) == "crm_dt_exp")
            e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        // Integer columns: at most nine digits, so that every number typed fits
        // the column as typed.
        if (s.digits)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
        return form::captioned(QString::fromUtf8(s.caption), e);
    };

    // Identity, documents and registration.
    auto *personal = new QGroupBox;
    auto *pg = new QGridLayout(personal);
    pg->setHorizontalSpacing(12);
    pg->setVerticalSpacing(6);
    {
        QWidget *cpfBox = edit({"dbe_cpf_prof", "cpf", "cpf (xxx.yyy.zzz-cc)", false, false});
        m_cpf = m_edits.last().first;
        m_cpf->setPlaceholderText(QStringLiteral("xxx.yyy.zzz-cc"));
        m_verCpf = form::namedButton("BT_VER_CPF_CAD", QStringLiteral("Verificar CPF"));
        auto *cpfRow = new QWidget;
        auto *cr = new QHBoxLayout(cpfRow);
        cr->setContentsMargins(0, 0, 0, 0);
        cr->addWidget(cpfBox, 1);
        cr->addWidget(m_verCpf, 0, Qt::AlignBottom);
        pg->addWidget(cpfRow, 0, 0, 1, 2);
        pg->addWidget(edit({"dbe_nome_prof", "nome", "Nome:", true, false}), 0, 2, 1, 3);
        pg->addWidget(edit({"dbe_dt_nasc_prof", "nasc_data", "Data de nascimento", false, false}), 0, 5);

        pg->addWidget(edit({"dbe_mae_prof", "nome_mae", "Nome da mãe:", true, false}), 1, 0, 1, 3);
        pg->addWidget(edit({"dbe_natural_prof", "nat_med", "Naturalidade (cidade):", true, false}), 1, 3, 1, 2);
        pg->addWidget(edit({"dbe_uf_nat_prof", "uf_nat_med", "Estado (naturalalidade):", true, false}), 1, 5);

        pg->addWidget(edit({"dbe_rg_prof", "rg", "Documento RG", true, false}), 2, 0);
        pg->addWidget(edit({"dbe_dt_rg_prof", "rg_data", "Data do RG", false, false}), 2, 1);
        pg->addWidget(edit({"dbe_crm", "crm", "crm", false, true}), 2, 2);
        pg->addWidget(edit({"dbe_uf_crm", "crm_uf", "UF do CRM", true, false}), 2, 3);
        pg->addWidget(edit({"dbe_dt_crm", "crm_dt_exp", "Data de inscrição no CRM", false, false}), 2, 4);
        pg->addWidget(edit({"dbe_cns_prof", "cns_prof", "cns_prof", false, false}), 2, 5);

        const char *espNames[3] = {"dblc_especialidade", "dblc_especialidade2", "dblc_especialidade3"};
        const char *espCaptions[3] = {"especialidade", "especialidade2", "especialidade3"};
        for (int i = 0; i < 3; ++i) {
            m_esp[i] = form::namedCombo(QString::fromLatin1(espNames[i]));
            pg->addWidget(form::captioned(QString::fromLatin1(espCaptions[i]), m_esp[i]), 3, i * 2, 1, 2);
        }

        pg->addWidget(edit({"dbe_email", "email", "email", false, false}), 4, 0, 1, 2);
        pg->addWidget(edit({"dbe_fixo_prof", "tel1", "Tel fixo (com ddd):", false, false}), 4, 2);
        pg->addWidget(edit({"dbe_cel_prof", "tel2", "Celular (com ddd):", false, false}), 4, 3);

        pg->addWidget(edit({"dbe_endereco_prof", "endereco", "endereco", true, false}), 5, 0, 1, 2);
        pg->addWidget(edit({"dbe_cidade_prof", "cidade", "cidade", true, false}), 5, 2, 1, 2);
        pg->addWidget(edit({"dbe_estado_prof", "estado", "estado", true, false}), 5, 4);
        pg->addWidget(edit({"dbe_cep_prof", "cep", "cep", false, true}), 5, 5);
        for (int c = 0; c < 6; ++c)
            pg->setColumnStretch(c, 1);
    }
    root->addWidget(personal);

    // Company, password and bank account.
    auto *rest = new QHBoxLayout;
    rest->setSpacing(12);
    auto *access = new QGroupBox;
    auto *ag = new QGridLayout(access);
    m_empresa = form::namedCombo("dblc_empresa_prof");
    m_empresa->setMinimumWidth(360);
    ag->addWidget(form::captioned(QStringLiteral("Empresa :"), m_empresa), 0, 0, 1, 4);
    ag->addWidget(edit({"dbe_senha", "senha", "senha", false, false}), 1, 0);
    m_senha = m_edits.last().first;
    m_senha->setMaximumWidth(160);
    m_geraSenha = form::namedButton("BT_GERA_SENHA_CAD", QStringLiteral("Gerar Senha Aleatória"));
    ag->addWidget(m_geraSenha, 1, 1, Qt::AlignBottom);
    m_nivel = form::namedCombo("dbc_nivel_prof");
    m_nivel->setMinimumWidth(70);
    ag->addWidget(form::captioned(QStringLiteral("nivel"), m_nivel), 1, 2);
    ag->setColumnStretch(3, 1);
    rest->addWidget(access, 3);

    auto *bank = new QGroupBox(QStringLiteral("Dados bancários do profissional:"));
    auto *bg = new QGridLayout(bank);
    m_banco = form::namedCombo("dblc_banco_prof");
    m_banco->setMinimumWidth(240);
    bg->addWidget(form::captioned(QStringLiteral("banco"), m_banco), 0, 0, 1, 2);
    bg->addWidget(edit({"dbe_agenca_prof", "agencia", "agencia", false, false}), 1, 0);
    bg->addWidget(edit({"dbe_conta_prof", "conta", "conta", false, false}), 1, 1);
    rest->addWidget(bank, 2);

    auto *flags = new QGroupBox;
    auto *fl = new QVBoxLayout(flags);
    const struct {
        const char *name;
        const char *field;
        const char *caption;
    } checks[] = {
        {"dbch_prof_ativ_cad", "em_atividade_med", "Em atividade"},
        {"dbch_amb_pvn_prof", "prop_amb", "Ambulatorio no PVN"},
        {"dbch_cirurgia_pvn_prof", "prop_cir", "Cirurgia no PVN"},
        {"dbch_agenda_sms_prof", "agenda_sms", "Agenda por SMS"},
        {"dbch_reqexames", "reqexames", "Reqexames"},
    };
    for (const auto &c : checks) {
        auto *box = new QCheckBox(QString::fromUtf8(c.caption));
        box->setObjectName(QString::fromLatin1(c.name));
        m_checks.append({box, QString::fromLatin1(c.field)});
        fl->addWidget(box);
    }
    rest->addWidget(flags, 1);
    root->addLayout(rest);

    m_inclui = form::namedButton("bt_inclui_prof", QStringLiteral("Incluir/alterar dados do profissional"));
    m_inclui->setMinimumHeight(36);
    root->addWidget(m_inclui, 0, Qt::AlignHCenter);
    root->addStretch(1);

    connect(m_novo, &QPushButton::clicked, this, &TProfCadastro::bt_novo_profClick);
    connect(m_geraSenha, &QPushButton::clicked, this, &TProfCadastro::BT_GERA_SENHA_CADClick);
    connect(m_verCpf, &QPushButton::clicked, this, &TProfCadastro::BT_VER_CPF_CADClick);
    connect(m_inclui, &QPushButton::clicked, this, &TProfCadastro::bt_inclui_profClick);
    connect(m_nomeMed, QOverload<int>::of(&QComboBox::activated), this, &TProfCadastro::namePicked);
}

QLineEdit *TProfCadastro::addEdit(const QString &name, const QString &field)
{
    QLineEdit *e = form::namedEdit(name);
    m_edits.append({e, field});
    return e;
}

ClientDataSet *TProfCadastro::prof() const { return dm->dataSet(QStringLiteral("cds_cad_prof")); }

void TProfCadastro::bindControls()
{
    if (!bindOnce())
        return;
    // Bindings made for an earlier data module go with it.
    for (const QPointer<QObject> &b : std::as_const(m_bindings))
        delete b.data();
    m_bindings.clear();
    m_touched.clear();

    ClientDataSet *ds = prof();
    DataSource *src = dm->dataSource(QStringLiteral("ds_cad_prof"));
    for (const auto &[edit, field] : std::as_const(m_edits)) {
        m_bindings << bindLineEdit(edit, src, field);
        const FieldDef *f = ds->fieldDef(field);
        if (f && f->type == FieldType::String && f->size > 0)
            edit->setMaxLength(f->size);
    }
    for (const auto &[box, field] : std::as_const(m_checks))
        m_bindings << bindCheckBox(box, src, field, QStringLiteral("s"), QStringLiteral("n"));
    QStringList levels;
    for (int i = 0; i <= 9; ++i)
        levels << QString::number(i);
    m_bindings << bindFixedCombo(m_nivel, src, QStringLiteral("nivel"), levels);
    const char *espFields[3] = {"especialidade", "especialidade2", "especialidade3"};
    for (int i = 0; i < 3; ++i)
        m_bindings << bindLookupCombo(m_esp[i], src, QString::fromLatin1(espFields[i]), dm->cds_esp,
                                      QStringLiteral("especialidade"), QStringLiteral("especialidade"));
    m_bindings << bindLookupCombo(m_empresa, src, QStringLiteral("id_emp_med_assoc"), dm->cds_cad_emp,
                                  QStringLiteral("id_prest"), QStringLiteral("r_social"));
    m_bindings << bindLookupCombo(m_banco, src, QStringLiteral("banco"), dm->cds_banco, QStringLiteral("num_banco"),
                                  QStringLiteral("nom_banco"));

    // The name box lists the register itself and follows its cursor.
    auto *names = new QObject(this);
    m_bindings << names;
    connect(ds, &ClientDataSet::rowsReset, names, [this] { fillNames(); });
    connect(ds, &ClientDataSet::afterScroll, names, [this] { showCurrentName(); });
    connect(ds, &ClientDataSet::rowChanged, names, [this](int row) {
        if (row >= 0 && row < m_nomeMed->count())
            m_nomeMed->setItemText(row, prof()->textAt(row, QStringLiteral("nome")));
    });
    // A record given a value is checked by the next save, wherever the cursor is then.
    connect(ds, &ClientDataSet::dataChange, names, [this](const QString &field) {
        if (!field.isEmpty() && prof()->bookmark())
            m_touched.insert(prof()->bookmark());
    });
    // The company master follows the record shown, and a company chosen in the
    // box brings its CNPJ and name along.
    connect(src, &DataSource::dataChange, names, [this](const QString &field) {
        if (field.isEmpty()) {
            followCompany();
        } else if (field.compare(QLatin1String("id_emp_med_assoc"), Qt::CaseInsensitive) == 0) {
            followCompany();
            takeChosenCompany();
        }
    });
    fillNames();
}

void TProfCadastro::activate()
{
    guard([&] {
        bindControls();
        ClientDataSet *ds = prof();
        ds->close();
        m_touched.clear();
        ds->open();
        ds->insert();
        for (ClientDataSet *list : {dm->cds_esp, dm->cds_cad_emp, dm->cds_banco}) {
            list->close();
            list->open();
        }
    });
}

// ---------------------------------------------------------------- moving between records


void TProfCadastro::bt_novo_profClick()
{
    guard([&] {
        prof()->checkBrowseMode();
        prof()->insert();
    });
}

void TProfCadastro::fillNames()
{
    if (!isBound())
        return;
    ClientDataSet *ds = prof();
    QStringList names;
    if (ds->isActive())
        for (int r = 0; r < ds->recordCount(); ++r)
            names << ds->textAt(r, QStringLiteral("nome"));
    m_fillingNames = true;
    m_nomeMed->clear();
    m_nomeMed->addItems(names);
    m_fillingNames = false;
    showCurrentName();
}

void TProfCadastro::showCurrentName()
{
    ClientDataSet *ds = prof();
    m_fillingNames = true;
    m_nomeMed->setCurrentIndex(ds->isActive() ? ds->recNo() : -1);
    m_fillingNames = false;
}

void TProfCadastro::namePicked(int row)
{
    if (m_fillingNames || !isBound())
        return;
    guard([&] {
        ClientDataSet *ds = prof();
        if (!ds->isActive() || row < 0 || row == ds->recNo())
            return;
        // The new record is always the last row, so dropping it leaves the
        // chosen row where it was.
        prof()->checkBrowseMode();
        if (row < ds->recordCount())
            ds->moveTo(row);
        showCurrentName();
    });
}

void TProfCadastro::followCompany()
{
    ClientDataSet *ds = prof();
    ClientDataSet *emp = dm->cds_cad_emp;
    if (!ds->isActive() || ds->recNo() < 0 || !emp->isActive())
        return;
    const QVariant id = ds->value(QStringLiteral("id_emp_med_assoc"));
    if (!id.isNull())
        emp->locate(QStringLiteral("id_prest"), id);
}

void TProfCadastro::takeChosenCompany()
{
    ClientDataSet *ds = prof();
    if (!ds->isActive() || ds->recNo() < 0)
        return;
    const QVariant id = ds->value(QStringLiteral("id_emp_med_assoc"));
    if (id.isNull())
        return;
    // Read from the table rather than from the shared company cursor, which
    // another screen may have filtered or moved.
    Query *q = dm->query(QStringLiteral("m_sq_emp_prof"));
    q->setParam(QStringLiteral("id_prest"), id);
    QSqlQuery row = q->select();
    if (!row.next())
        return;
    ds->setValue(QStringLiteral("cnpj_assoc"), row.value(0));
    ds->setValue(QStringLiteral("nome_emp_assoc"), row.value(1));
}

// ---------------------------------------------------------------- checks

bool TProfCadastro::checkShownRecord()
{
    if (m_cpf->text().isEmpty()) {
        prompts().message(QStringLiteral("Insira um CPF !"));
        m_cpf->setFocus();
        return false;
    }
    if (m_senha->text().isEmpty()) {
        prompts().message(QStringLiteral("Insira uma senha"));
        m_senha->setFocus();
        return false;
    }
    if (!isCPF(prof::normalisedCpf(m_cpf->text()))) {
        prompts().message(kCpfInvalid);
        m_cpf->setFocus();
        return false;
    }
    return true;
}

bool TProfCadastro::checkOtherPendingRecords()
{
    ClientDataSet *ds = prof();
    const ClientDataSet::Bookmark saving = ds->bookmark();
    bool moved = false;
    for (ClientDataSet::Bookmark b : QList<ClientDataSet::Bookmark>(m_touched.begin(), m_touched.end())) {
        if (b == saving || !ds->bookmarkValid(b))
            continue;
        ds->gotoBookmark(b);
        moved = true;
        if (!checkShownRecord())
            return false;
    }
    if (moved)
        ds->gotoBookmark(saving);
    return true;
}

QString TProfCadastro::registeredName(const QString &typedCpf)
{
    ClientDataSet *cds = dm->dataSet(QStringLiteral("cds"));
    cds->close();
    cds->setParam(QStringLiteral("cpf"), prof::normalisedCpf(typedCpf));
    cds->open();
    if (cds->isEmpty())
        return QString();
    cds->first();
    const QString nome = cds->text(QStringLiteral("nome"));
    return nome.isNull() ? QStringLiteral("") : nome;
}

void TProfCadastro::BT_VER_CPF_CADClick()
{
    guard([&] {
        const QString nome = registeredName(m_cpf->text());
        if (!nome.isNull())
            prompts().message(kCpfRegistered + nome);
        else
            prompts().message(isCPF(prof::normalisedCpf(m_cpf->text())) ? kCpfValid : kCpfInvalid);
    });
}

void TProfCadastro::BT_GERA_SENHA_CADClick()
{
    m_senha->clear();
    m_senha->setText(prof::generatePassword());
}

// ---------------------------------------------------------------- saving

void TProfCadastro::store(const QString &doneMessage, const QString &failMessage)
{
    ClientDataSet *ds = prof();
    try {
        takeChosenCompany();
        if (!Screen::store(ds, StoreMode::AllOrNothing, QString(), failMessage))
            return;
        m_touched.clear();
        ds->close();
        ds->open();
    } catch (const DbError &) {
        prompts().message(failMessage);
        return;
    }
    prompts().message(doneMessage);
    ds->insert();
}

void TProfCadastro::bt_inclui_profClick()
{
    guard([&] {
        ClientDataSet *ds = prof();
        ds->flushControls();
        const bool hasRow = ds->isActive() && ds->recNo() >= 0;
        const QString nome = hasRow ? ds->text(QStringLiteral("nome")) : QString();
        const QString cpf = hasRow ? ds->text(QStringLiteral("cpf")) : QString();
        // Every click is logged, before any check.
        grava_log(m_inclui->text(), nome + u' ' + cpf);

        if (!checkShownRecord() || !checkOtherPendingRecords())
            return;
        const QString existing = registeredName(m_cpf->text());
        if (existing.isNull()) {
            store(QStringLiteral("Cadastro realizado com sucesso !"),
                  QStringLiteral("Não foi possivel gravar o registro. Tente novamente"));
            return;
        }
        if (dlg2bt(kCpfRegistered + existing, QStringLiteral("Alterando/inserindo procedimento !"),
                   QStringLiteral("SIM"), QStringLiteral("Cancelar")) != mrYes)
            return;
        store(QStringLiteral("Cadastro realizado/alterado com sucesso !"),
              QStringLiteral("Não foi executar. Tente novamente"));
    });
}

} // namespace zub
