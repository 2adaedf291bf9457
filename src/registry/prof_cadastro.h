#pragma once
// The professionals register (pn_prof_cadastro): one form over cds_cad_prof that
// serves a new professional and a change to an existing one. The name box moves
// to a professional, the company, bank and specialty boxes choose from their
// lists, "Verificar CPF" looks the CPF up, "Gerar Senha Aleatória" proposes a
// password, and "Incluir/alterar dados do profissional" logs, checks and stores.
#include <QSet>

#include "core/data/dataset.h"
#include "core/kit/screen.h"
#include "ui_prof_cadastro.h"

namespace zub {

class TProfCadastro : public Screen {
    Q_OBJECT
public:
    explicit TProfCadastro(QWidget *parent = nullptr);

    // The menu command: reopens the register with an empty new record and
    // reopens the specialty, company and bank lists.
    void activate() override;

public slots:
    void bt_novo_profClick();
    void BT_GERA_SENHA_CADClick();
    void BT_VER_CPF_CADClick();
    void bt_inclui_profClick();

protected:
    void bindControls() override;

private:
    // The checks every stored record passes, on the record the form shows.
    bool checkShownRecord();
    // Runs those checks on every other record with pending changes, showing the
    // first that fails; returns to the record being saved when all pass.
    bool checkOtherPendingRecords();
    // Copies the CNPJ and name of the company chosen in the company box.
    void takeChosenCompany();
    // Moves the company master to the company of the record shown.
    void followCompany();
    // Looks the typed CPF up among the stored professionals; the name of the
    // first one found, or a null text.
    QString registeredName(const QString &typedCpf);
    void storeRecord(const QString &doneMessage, const QString &failMessage);

    ClientDataSet *prof() const;

    Ui::TProfCadastro ui;
    // Records given a value since the last store, checked by the next save.
    QSet<ClientDataSet::Bookmark> m_touched;
};

} // namespace zub
