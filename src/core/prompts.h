#pragma once
// Every message box, confirmation, input box and file dialog of the program goes
// through one Prompts object, so that tests can answer from a script and see
// every text that would have been shown.
#include <QString>
#include <QStringList>

namespace zub {

// Modal results of the confirmations, as the screens compare them.
enum ModalResult { mrCancel = 2, mrYes = 6, mrNo = 7 };

class Prompts {
public:
    virtual ~Prompts() = default;
    // A plain message with an OK button.
    virtual void message(const QString &text) = 0;
    // The standard error box: the error's own text.
    virtual void error(const QString &text) = 0;
    // Yes/No question; returns mrYes or mrNo.
    virtual int question(const QString &text, const QString &title = QString()) = 0;
    // Confirmation with the program's own captions for Yes and Cancel; returns mrYes or mrCancel.
    virtual int confirm2(const QString &text, const QString &title, const QString &yes, const QString &cancel) = 0;
    // Confirmation with Yes, No and Cancel captions; returns mrYes, mrNo or mrCancel.
    virtual int confirm3(const QString &text, const QString &title, const QString &yes, const QString &cancel,
                         const QString &no) = 0;
    // A one-line input box; returns false when cancelled.
    virtual bool inputText(const QString &title, const QString &label, QString &value) = 0;
    virtual QString openFileName(const QString &title, const QString &dir, const QString &filter) = 0;
    virtual QStringList openFileNames(const QString &title, const QString &dir, const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &dir, const QString &filter) = 0;
};

// The prompts in force (the Qt dialogs unless a test installed its own).
Prompts &prompts();
// Installs another implementation; nullptr restores the Qt dialogs. Not owned.
void setPrompts(Prompts *p);

// The Qt dialogs.
class QtPrompts : public Prompts {
public:
    void message(const QString &text) override;
    void error(const QString &text) override;
    int question(const QString &text, const QString &title) override;
    int confirm2(const QString &text, const QString &title, const QString &yes, const QString &cancel) override;
    int confirm3(const QString &text, const QString &title, const QString &yes, const QString &cancel,
                 const QString &no) override;
    bool inputText(const QString &title, const QString &label, QString &value) override;
    QString openFileName(const QString &title, const QString &dir, const QString &filter) override;
    QStringList openFileNames(const QString &title, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &dir, const QString &filter) override;
};

// Confirmation dialogs with the program's own button captions.
int dlg2bt(const QString &Mensagem, const QString &Titulo, const QString &Sim, const QString &Cancelar);
int dlg3bt(const QString &Mensagem, const QString &Titulo, const QString &Substituir, const QString &Cancelar,
           const QString &Incluir);

} // namespace zub
