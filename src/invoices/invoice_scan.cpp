#include "invoices/invoice_scan.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include "core/base/clock.h"
#include "core/base/pdf.h"
#include "core/base/prompts.h"
#include "core/base/settings.h"
#include "core/data/dataset.h"
#include "core/kit/attempt.h"
#include "core/shell/scanner.h"
#include "invoices/invoice_pdf.h"
#include "invoices/invoices_rules.h"

namespace zub {

InvoiceScan::InvoiceScan(Scanner *scanner, QComboBox *sources, QLabel *picture, ClientDataSet *invoices,
                         QObject *parent)
    : QObject(parent), m_scanner(scanner), m_sources(sources), m_picture(picture), m_invoices(invoices)
{
    connect(scanner, &Scanner::sourcesListed, this, &InvoiceScan::ReloadSources);
    connect(scanner, &Scanner::acquired, this, &InvoiceScan::TwainTwainAcquire);
    connect(scanner, &Scanner::failed, this, [](const QString &reason) {
        prompts().error(QStringLiteral("Nao gravou nota escaneada: ") + reason + u'.');
    });
}

bool InvoiceScan::scannerReady()
{
    if (m_scanner && m_scanner->load())
        return true;
    prompts().message(
        QStringLiteral("Driver Twain nao esta instalado... voce deve instalar um escaner no seu computador"));
    return false;
}

void InvoiceScan::prepare()
{
    // Loading SANE and its libraries takes a few milliseconds on the window's
    // thread: the register is drawn first, then the list is asked for.
    QTimer::singleShot(0, this, [this] {
        if (m_listed || !m_scanner || m_scanner->isBusy() || !m_scanner->load())
            return;
        m_scanner->reloadSources();
    });
}

void InvoiceScan::BtnReloadSourcesClick()
{
    if (!scannerReady() || m_scanner->isBusy())
        return;
    m_scanner->reloadSources();
}

void InvoiceScan::ReloadSources(const QList<ScannerSource> &list)
{
    m_listed = true;
    if (m_sources) {
        m_sources->clear();
        for (const ScannerSource &s : list)
            m_sources->addItem(s.product.isEmpty() ? s.name : s.product, s.name);
        m_sources->setCurrentIndex(list.isEmpty() ? -1 : 0);
    }
    if (m_scanWhenListed) {
        m_scanWhenListed = false;
        scanFromChosen();
    }
}

void InvoiceScan::BtnScanWithoutDialogClick()
{
    if (!scannerReady())
        return;
    // The page goes to the invoice current now, wherever the list is when it arrives.
    if (!m_invoices || !m_invoices->isActive() || m_invoices->isEmpty() || m_invoices->isNull("id_cont")) {
        prompts().message(noSavedInvoiceMessage());
        return;
    }
    m_target = m_invoices->asInteger("id_cont");
    if (m_scanner->isBusy()) {
        // The list is still being read: the scan follows it.
        if (!m_listed)
            m_scanWhenListed = true;
        return;
    }
    if (!m_listed) {
        m_scanWhenListed = true;
        m_scanner->reloadSources();
        return;
    }
    scanFromChosen();
}

void InvoiceScan::scanFromChosen()
{
    // With no scanner in the list there is nothing to scan from.
    if (!m_sources || m_sources->currentIndex() < 0 || m_target <= 0)
        return;
    m_scanner->acquire(m_sources->currentData().toString());
}

void InvoiceScan::TwainTwainAcquire(const QImage &image)
{
    if (m_picture)
        m_picture->setPixmap(QPixmap::fromImage(image).scaled(m_picture->size(), Qt::KeepAspectRatio,
                                                                Qt::SmoothTransformation));
    const QByteArray pdf = imageToPdf(image);
    // The page's copy in the work folder, named by the minute of the scan (a
    // later scan in the same minute replaces it).
    const QString copy = QDir(settings().workPath()).filePath(invoices_rules::scanCopyName(clock().now().time()));
    attempt(QStringLiteral("A cópia da nota escaneada não foi gravada"), [&] { writeWholeFile(copy, pdf); });
    const int id = m_target;
    if (!storeInvoicePdf(id, pdf, QStringLiteral("Nao gravou nota escaneada")))
        return;
    attempt(QStringLiteral("A lista de notas não foi lida de novo"), [&] { refreshUnlessEditing(m_invoices); });
    emit stored(id);
}

} // namespace zub
