#pragma once
// TNotas: the invoice register (panel pn_notas). It lists the invoices of one
// month by competence or issue date, adds one by hand or from an NFS-e or NF-e
// XML file, edits and deletes them, works out the federal withholdings of a
// service invoice and links an invoice to one of its taker's.
#include <QList>
#include <QPointer>
#include <optional>

#include "core/kit/screen.h"
#include "invoices/invoice_xml.h"
#include "ui_notas.h"

class QMenu;

namespace zub {

class InvoicePdf;
class InvoiceScan;

class TNotas : public Screen {
    Q_OBJECT
public:
    explicit TNotas(QWidget *parent = nullptr);

    // Reopens the lists, searches the current month and starts a new invoice;
    // an invoice being typed and not saved is kept as it was left instead. The
    // first time, the list of scanners is read in the background.
    void activate() override;

    // The month of the last search, 'yyyy-mm'.
    QString mesNotas() const { return m_mesNotas; }

public slots:
    void bt_busca_notasClick();
    void bt_nova_notaClick();
    void bt_edita_notaClick();
    void bt_inclui_notaClick();
    void bt_deleta_notaClick();
    void db_vl_brutoExit();
    void dtp_emissaoChange();
    void dtp_competChange();
    void bt_busca_vincClick();
    void bt_copia_grade_notClick();
    void bt_imp_xmlClick();
    void bt_imp_xml_prodClick();

signals:
    // Every data change of the list: the invoice PDF viewer switches off, so
    // no other invoice's PDF stays visible.
    void pdfViewerOff();

protected:
    void bindControls() override;

private:
    // The data module's scroll hook of the list: the three pickers show the
    // current invoice's dates (no date: an empty picker).
    void cds_notAfterScroll();
    bool editando() const;
    // The invoice being typed, or a saved one being changed, and not saved is
    // given up only when the user answers Yes to the question (which says what
    // comes next): true when there is none, or it was given up.
    bool largaNotaDigitada(const QString &pergunta);
    // Whether the list holds an invoice being typed, or changed, and not saved
    // (what the controls hold counts).
    bool notaPorGravar();
    // The fields no invoice is saved without that the invoice shown lacks, by
    // their captions on the form (temEmissor, temTomador: whether its issuer
    // and taker are registered companies); the first of their controls takes
    // the focus.
    QStringList faltamNaNota(bool temEmissor, bool temTomador);
    // A date changed on an invoice that is only browsed: the user is told to
    // edit it first, and the pickers show its dates again.
    void naoEditando();
    void mostraQuantidade();
    // Stores the invoice on screen, the only one that can wait to be saved (the
    // list asks before it moves off one). An import's invoice is stored under
    // its duplicate check (see Importada). True when it was stored.
    bool gravaNotas();
    // After a save that stored nothing: the current invoice stays in edit
    // only while a change of it waits (a store the server refused), else it is
    // browsed again.
    void deixaComoFicou();
    // After a save: lists the month of the invoice stored (by the date the
    // search uses) and stands on it, with a line saying it was stored.
    void mostraGravada(const QVariant &id, const QString &numero, const QDate &data);
    // Reads the list again and stands on the invoice with this id (else the last).
    void releLista(const QVariant &id);
    void importa(invoice_xml::InvoiceKind kind);
    // The issuer or taker of an imported invoice, found by its tax number or
    // registered after the user's two answers (Achada); otherwise the import
    // stops, at the user's Cancel (Recusada) or at a registration that failed
    // and was told (Falhou).
    enum class EmpresaDaNota { Achada, Recusada, Falhou };
    EmpresaDaNota empresaDaNota(const invoice_xml::ImportedInvoice &inv, invoice_xml::CompanyRole role);
    QVariant empresaPorCnpj(const QString &cnpj);

    Ui::TNotas ui;
    // The invoice's PDF (store, view, zoom, remove) and scanning, made with the bindings.
    QPointer<InvoicePdf> m_pdf;
    QPointer<InvoiceScan> m_scan;
    QMenu *Popup_notas = nullptr;
    QString m_mesNotas;
    // The pickers are being set by the program, not by the user.
    bool m_pondoDatas = false;
    // The invoice whose dates the pickers were last set from.
    ClientDataSet::Bookmark m_datasDaNota = 0;
    // An imported invoice not yet saved. Its save repeats the import's
    // duplicate look-up inside its unit of work, under a lock of the invoice's
    // key, so that two offices importing the same file never both store it
    // unasked: an invoice found there that the user has not agreed to
    // register it beside asks the import's question again.
    struct Importada {
        invoice_xml::ImportedInvoice nota;
        invoice_xml::DuplicateKey chave;
        QList<int> aceitas;              // invoices found that the user answered Yes to
        quint64 linha = 0;               // the record's bookmark in the list
    };
    std::optional<Importada> m_importada;
    // The invoice the line below the buttons says was stored.
    QVariant m_gravada;
};

// TListaUltimasNotas: the panel pn_lista_ultimas_notas, a grid and a button
// that lists nothing yet.
class TListaUltimasNotas : public Screen {
    Q_OBJECT
public:
    explicit TListaUltimasNotas(QWidget *parent = nullptr);
};

} // namespace zub
