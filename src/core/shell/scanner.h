#pragma once
// Scanner: the program's scanners, through SANE loaded at run time (dlopen), so
// that a machine without it still starts and works; only scanning is then
// unavailable. Nothing is loaded or asked when the object is made: load() on
// first use opens the library, and every SANE call runs on a thread of the
// scanner's own, because asking SANE for its devices can take seconds (network
// scanners are searched) and a scan takes as long as the paper moves, while the
// window must keep answering. Results come back as signals on the thread that
// made the scanner.
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace zub {

struct ScannerSource {
    QString name;    // SANE's device name, which opens it
    QString product; // vendor and model, as the list shows them
};

class Scanner : public QObject {
    Q_OBJECT
public:
    // The SANE library opened by load(); tests name another one.
    explicit Scanner(const QString &library = QStringLiteral("libsane.so.1"), QObject *parent = nullptr);
    // Stops a scan under way and waits for the thread, then closes SANE.
    ~Scanner() override;

    // Opens the library and starts SANE (once); false when it is not there.
    bool load();
    bool isLoaded() const;
    // True while a listing or a scan is under way.
    bool isBusy() const;
    // Asks SANE for its devices; sourcesListed follows. Nothing happens while busy.
    void reloadSources();
    // Scans one page from a device; acquired, or failed with the reason, follows.
    // Nothing happens while busy.
    void acquire(const QString &deviceName);
    // Waits until the work under way has ended and its signal was delivered
    // (for the end of the program and for tests).
    void waitIdle();

signals:
    void sourcesListed(const QList<zub::ScannerSource> &sources);
    void acquired(const QImage &image);
    void failed(const QString &reason);

private:
    struct Sane;
    std::unique_ptr<Sane> m_sane;
    QString m_library;
    bool m_busy = false;
};

} // namespace zub
