/*
 * Runs the professionals' register form over the shared cursor cds_cad_prof. The form binds its
 * edits, check boxes and combo boxes to the cursor's fields, opens on a new blank record, and
 * stores pending changes as one unit. Each record given a value is remembered by bookmark in
 * m_touched. A save checks each of those records, not only the one shown, before store runs. The
 * professional's company is followed in two ways: the shared company cursor is moved to it, and
 * its CNPJ and name are copied into the record from the table. Saving also looks up the typed CPF
 * among registered professionals and asks before changing one that is already registered.
 */
#include "registry/prof_cadastro.h"

#include <QSqlQuery>

#include "core/shell/accesslog.h"
#include "core/data/dberror.h"
#include "core/base/helpers.h"
#include "core/base/prompts.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "registry/registry_data.h"
#include "registry/registry_sql.h"
#include "core/kit/widgethelpers.h"
#include "registry/registry_rules.h"

namespace zub {

namespace {

// The professional's registered name is appended to this text.
const QString kCpfRegistered = QStringLiteral("Já existe este CPF cadastrado para o profissional : ");
const QString kCpfValid = QStringLiteral("CPF VÁLIDO");
const QString kCpfInvalid = QStringLiteral("CPF  -  I N V Á L I D O ");

} // namespace

TProfCadastro::TProfCadastro(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    // Name, document and address edits take upper case only.
    for (QLineEdit *e : {ui.dbe_nome_prof, ui.dbe_mae_prof, ui.dbe_uf_crm, ui.dbe_rg_prof, ui.dbe_natural_prof,
                         ui.dbe_uf_nat_prof, ui.dbe_endereco_prof, ui.dbe_cidade_prof, ui.dbe_estado_prof})
        forceUpperCase(e);
    // The level box offers 0 to 9 as texts.
    for (int i = 0; i <= 9; ++i)
        ui.dbc_nivel_prof->addItem(QString::number(i));

    onClick(ui.bt_novo_prof, &TProfCadastro::bt_novo_profClick);
    onClick(ui.BT_GERA_SENHA_CAD, &TProfCadastro::BT_GERA_SENHA_CADClick);
    onClick(ui.BT_VER_CPF_CAD, &TProfCadastro::BT_VER_CPF_CADClick);
    onClick(ui.bt_inclui_prof, &TProfCadastro::bt_inclui_profClick);
}

// Every method reaches the register through this accessor.
ClientDataSet *TProfCadastro::prof() const { return registryData().cds_cad_prof; }

void TProfCadastro::bindControls()
{
    // Bookmarks kept from an earlier binding of the cursor are dropped.
    m_touched.clear();
    ClientDataSet *ds = prof();
    DataSource *src = registryData().ds_cad_prof;
    const std::pair<QLineEdit *, const char *> edits[] = {
        {ui.dbe_cpf_prof, "cpf"},           {ui.dbe_nome_prof, "nome"},         {ui.dbe_mae_prof, "nome_mae"},
        {ui.dbe_dt_nasc_prof, "nasc_data"}, {ui.dbe_crm, "crm"},                {ui.dbe_uf_crm, "crm_uf"},
        {ui.dbe_dt_crm, "crm_dt_exp"},      {ui.dbe_cns_prof, "cns_prof"},      {ui.dbe_rg_prof, "rg"},
        {ui.dbe_dt_rg_prof, "rg_data"},     {ui.dbe_senha, "senha"},            {ui.dbe_natural_prof, "nat_med"},
        {ui.dbe_uf_nat_prof, "uf_nat_med"}, {ui.dbe_email, "email"},            {ui.dbe_endereco_prof, "endereco"},
        {ui.dbe_cidade_prof, "cidade"},     {ui.dbe_estado_prof, "estado"},     {ui.dbe_cep_prof, "cep"},
        {ui.dbe_fixo_prof, "tel1"},         {ui.dbe_cel_prof, "tel2"},          {ui.dbe_agenca_prof, "agencia"},
        {ui.dbe_conta_prof, "conta"},
    };
    // Each edit is bound to its field of the professional record through the same data source.
    for (const auto &[edit, field] : edits)
        bind(edit, src, QString::fromLatin1(field));
    const std::pair<QCheckBox *, const char *> checks[] = {
        {ui.dbch_prof_ativ_cad, "em_atividade_med"},  {ui.dbch_amb_pvn_prof, "prop_amb"},
        {ui.dbch_cirurgia_pvn_prof, "prop_cir"},      {ui.dbch_agenda_sms_prof, "agenda_sms"},
        {ui.dbch_reqexames, "reqexames"},
    };
    for (const auto &[box, field] : checks)
        bind(box, src, QString::fromLatin1(field));
    bindFixed(ui.dbc_nivel_prof, src, QStringLiteral("nivel"));
    const std::pair<QComboBox *, const char *> specialties[] = {
        {ui.dblc_especialidade, "especialidade"},
        {ui.dblc_especialidade2, "especialidade2"},
        {ui.dblc_especialidade3, "especialidade3"},
    };
    // The three specialty boxes all pick from cds_esp by the specialty text itself.
    for (const auto &[box, field] : specialties)
        bindLookup(box, src, QString::fromLatin1(field), registryData().cds_esp, QStringLiteral("especialidade"),
                   QStringLiteral("especialidade"));
    bindLookup(ui.dblc_empresa_prof, src, QStringLiteral("id_emp_med_assoc"), dm->cds_cad_emp,
               QStringLiteral("id_prest"), QStringLiteral("r_social"));
    bindLookup(ui.dblc_banco_prof, src, QStringLiteral("banco"), registryData().cds_banco, QStringLiteral("num_banco"),
               QStringLiteral("nom_banco"));
    // The name box lists the register itself and moves its cursor.
    bindLookup(ui.dbl_nome_med, nullptr, QString(), ds, QStringLiteral("nome"), QStringLiteral("nome"));

    // The connections below are tied to this scope, so they are removed together with the screen's
    // other bindings.
    QObject *scope = bindingScope();
    // A record given a value is checked by the next save, wherever the cursor is then.
    connect(ds, &ClientDataSet::dataChange, scope, [this](const QString &field) {
        // A notice without a field name is not a value typed, and a record without a bookmark
        // cannot be found again, so neither is remembered.
        if (!field.isEmpty() && prof()->bookmark())
            m_touched.insert(prof()->bookmark());
    });
    // The company master follows the record shown, and a company chosen in the
    // box brings its CNPJ and name along.
    connect(src, &DataSource::dataChange, scope, [this](const QString &field) {
        // A whole-record notice means another record is shown, so only the company cursor follows
        // it.
        if (field.isEmpty()) {
            followCompany();
        } else if (field.compare(QLatin1String("id_emp_med_assoc"), Qt::CaseInsensitive) == 0) {
            followCompany();
            // A company chosen in the box first moves the company cursor, then copies that
            // company's CNPJ and name into the record.
            takeChosenCompany();
        }
    });
}

void TProfCadastro::activate()
{
    ClientDataSet *ds = prof();
    ds->close();
    // Bookmarks of the closed cursor are cleared before it opens again, so a later save never
    // checks stale records.
    m_touched.clear();
    ds->open();
    // The form starts on a new blank professional.
    ds->insert();
    // The specialty, company and bank lists behind the lookup boxes are read again.
    for (ClientDataSet *list : {registryData().cds_esp, dm->cds_cad_emp, registryData().cds_banco}) {
        list->close();
        list->open();
    }
}

void TProfCadastro::bt_novo_profClick()
{
    guard([&] {
        // The current record leaves edit or insert before a new one is inserted.
        prof()->checkBrowseMode();
        prof()->insert();
    });
}

void TProfCadastro::followCompany()
{
    ClientDataSet *ds = prof();
    ClientDataSet *emp = dm->cds_cad_emp;
    // Nothing to follow without a current professional or an open company cursor.
    if (!ds->isActive() || ds->recNo() < 0 || !emp->isActive())
        return;
    const QVariant id = ds->value(QStringLiteral("id_emp_med_assoc"));
    // With no company set, the company cursor stays where it is.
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
    QSqlQuery row = dm->sqlq_zub->read(QString::fromLatin1(registry_sql::kEmpresaDoProf), {{"id_prest", id}});
    // An id with no company row leaves the record's CNPJ and company name as they were.
    if (!row.next())
        return;
    ds->setValue(QStringLiteral("cnpj_assoc"), row.value(0));
    ds->setValue(QStringLiteral("nome_emp_assoc"), row.value(1));
}

// ---------------------------------------------------------------- checks

bool TProfCadastro::checkShownRecord()
{
    // The checks read the edits, not the record, in this order: CPF present, password present, CPF
    // valid. The first one that fails shows its message, puts the focus in its edit and stops.
    if (ui.dbe_cpf_prof->text().isEmpty()) {
        prompts().message(QStringLiteral("Insira um CPF !"));
        ui.dbe_cpf_prof->setFocus();
        return false;
    }
    if (ui.dbe_senha->text().isEmpty()) {
        prompts().message(QStringLiteral("Insira uma senha"));
        ui.dbe_senha->setFocus();
        return false;
    }
    // The CPF is normalised before it is validated, so a CPF with or without separators checks the
    // same way.
    if (!isCPF(prof::normalisedCpf(ui.dbe_cpf_prof->text()))) {
        prompts().message(kCpfInvalid);
        ui.dbe_cpf_prof->setFocus();
        return false;
    }
    return true;
}

bool TProfCadastro::checkOtherPendingRecords()
{
    ClientDataSet *ds = prof();
    // The shown record is remembered so the cursor can be brought back to it.
    const ClientDataSet::Bookmark saving = ds->bookmark();
    bool moved = false;
    // The loop walks a copy of the set, because moving the cursor can raise change notices that
    // add to m_touched.
    for (ClientDataSet::Bookmark b : QList<ClientDataSet::Bookmark>(m_touched.begin(), m_touched.end())) {
        // The shown record was already checked by the caller, and bookmarks that no longer point
        // anywhere are skipped.
        if (b == saving || !ds->bookmarkValid(b))
            continue;
        ds->gotoBookmark(b);
        moved = true;
        // On a failure, the cursor stays on the failing record, so the message and focus apply to
        // what is on screen.
        if (!checkShownRecord())
            return false;
    }
    // The cursor returns to the record being saved only when the loop moved it.
    if (moved)
        ds->gotoBookmark(saving);
    return true;
}

// Returns a null string when no professional has this CPF. A registered professional without a
// name gives an empty but non-null string, so callers tell the two cases apart with isNull.
QString TProfCadastro::registeredName(const QString &typedCpf)
{
    ClientDataSet *cds = registryData().cds;
    cds->close();
    // The lookup uses the same normalised CPF as the validation.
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
        const QString cpf = ui.dbe_cpf_prof->text();
        const QString nome = registeredName(cpf);
        // A registered CPF is reported with its owner's name. Otherwise the user is told only
        // whether the CPF is valid.
        if (!nome.isNull())
            prompts().message(kCpfRegistered + nome);
        else
            prompts().message(isCPF(prof::normalisedCpf(cpf)) ? kCpfValid : kCpfInvalid);
    });
}

void TProfCadastro::BT_GERA_SENHA_CADClick()
{
    // The previous password is cleared, and a newly generated one is put in its place.
    ui.dbe_senha->clear();
    ui.dbe_senha->setText(prof::generatePassword());
}

// ---------------------------------------------------------------- saving

void TProfCadastro::storeRecord(const QString &doneMessage, const QString &failMessage)
{
    ClientDataSet *ds = prof();
    bool stored = false;
    if (!attempt(failMessage, [&] {
            // The company's CNPJ and name are copied just before storing, so the stored record
            // matches the chosen company.
            takeChosenCompany();
            stored = store(ds, StoreMode::AllOrNothing, QString(), failMessage);
            // A refused store keeps m_touched and the pending records so they can be corrected and
            // saved again.
            if (!stored)
                return;
            // Once everything is stored, the remembered records are cleared and the register is
            // read again.
            m_touched.clear();
            ds->close();
            ds->open();
        }) || !stored)
        return;
    prompts().message(doneMessage);
    // A new blank record follows each successful save.
    ds->insert();
}

void TProfCadastro::bt_inclui_profClick()
{
    guard([&] {
        ClientDataSet *ds = prof();
        // Text still in the edits is pushed into the record before it is read or checked.
        ds->flushControls();
        // Without a current row, the log gets an empty name and CPF.
        const bool hasRow = ds->isActive() && ds->recNo() >= 0;
        const QString nome = hasRow ? ds->text(QStringLiteral("nome")) : QString();
        const QString cpf = hasRow ? ds->text(QStringLiteral("cpf")) : QString();
        // Every click is logged, before any check.
        grava_log(ui.bt_inclui_prof->text(), nome + u' ' + cpf);

        // A value the form refused stays marked for correction: nothing is asked or stored.
        if (!typedInputAccepted(ds))
            return;
        // The shown record is checked first, then every other record given a value.
        if (!checkShownRecord() || !checkOtherPendingRecords())
            return;
        // A CPF that is not registered yet is stored as a new professional without asking.
        const QString existing = registeredName(ui.dbe_cpf_prof->text());
        if (existing.isNull()) {
            storeRecord(QStringLiteral("Cadastro realizado com sucesso !"),
                        QStringLiteral("Não foi possivel gravar o registro. Tente novamente"));
            return;
        }
        // This message also answers a confirmation when nothing on the form was changed.
        const QString failed = QStringLiteral("Não foi executar. Tente novamente");
        if (dlg2bt(kCpfRegistered + existing, QStringLiteral("Alterando/inserindo procedimento !"),
                   QStringLiteral("SIM"), QStringLiteral("Cancelar")) != mrYes)
            return;
        // A professional only looked at, with nothing typed, is not a change.
        if (ds->state() == DataSetState::Browse) {
            // The user confirmed, but the record is only being browsed, so there is nothing to
            // store.
            prompts().message(failed);
            return;
        }
        storeRecord(QStringLiteral("Cadastro realizado/alterado com sucesso !"), failed);
    });
}

} // namespace zub
