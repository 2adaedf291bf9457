#pragma once
// Scanning a paper invoice into the register: the list of scanners
// (LBsources), "Buscar escaner", "Escanear de :" and the small picture of the
// last page scanned (Image2). A scan takes one page from the chosen scanner
// without the scanner's own dialog, makes it a one-page PDF of the picture's
// size, leaves a copy of it in the work folder and stores it on the invoice
// that was current when the scan started. The window keeps answering while
// the scanner works.
#include <QImage>
#include <QObject>
#include <QPointer>

class QComboBox;
class QLabel;

namespace zub {

class ClientDataSet;
class Scanner;
struct ScannerSource;

class InvoiceScan : public QObject {
    Q_OBJECT
public:
    InvoiceScan(Scanner *scanner, QComboBox *sources, QLabel *picture, ClientDataSet *invoices, QObject *parent);

    // The first time the register is shown: once it is drawn, the list of
    // scanners is read in the background (asking SANE for its devices can
    // take seconds).
    void prepare();
    // "Buscar escaner": reads the list again.
    void BtnReloadSourcesClick();
    // "Escanear de :" and the pop-up item "Escanear Notas".
    void BtnScanWithoutDialogClick();

signals:
    // A scanned page was stored on this invoice (the register refreshes its list).
    void stored(int idCont);

private:
    bool scannerReady();
    void ReloadSources(const QList<ScannerSource> &list);
    void TwainTwainAcquire(const QImage &image);
    void scanFromChosen();

    QPointer<Scanner> m_scanner;
    QPointer<QComboBox> m_sources;
    QPointer<QLabel> m_picture;
    ClientDataSet *m_invoices;
    bool m_listed = false;       // the list was read at least once
    bool m_scanWhenListed = false;
    int m_target = 0;            // the invoice current when the scan started
};

} // namespace zub
