/*
 * Loads the SANE library at run time, runs every SANE call on a private thread, and turns the
 * frames a scanner delivers into a QImage. load() opens the library, looks up each call, starts
 * the thread and blocks until sane_init has run there. reloadSources() and acquire() set m_busy,
 * post their work to the worker object on that thread, and post the result back through the
 * application object. The reply clears m_busy and emits only if the Scanner still exists, which a
 * QPointer checks. The destructor cancels any scan through the handle kept in the scanning atomic,
 * runs sane_exit on the thread, then stops the thread and closes the library.
 */
#include "core/shell/scanner.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <sane/sane.h>

namespace zub {

namespace {

// The SANE calls the program makes, looked up in the library at run time.
struct SaneCalls {
    SANE_Status (*init)(SANE_Int *, SANE_Auth_Callback) = nullptr;
    void (*exit)() = nullptr;
    SANE_Status (*get_devices)(const SANE_Device ***, SANE_Bool) = nullptr;
    SANE_Status (*open)(SANE_String_Const, SANE_Handle *) = nullptr;
    void (*close)(SANE_Handle) = nullptr;
    SANE_Status (*get_parameters)(SANE_Handle, SANE_Parameters *) = nullptr;
    SANE_Status (*start)(SANE_Handle) = nullptr;
    SANE_Status (*read)(SANE_Handle, SANE_Byte *, SANE_Int, SANE_Int *) = nullptr;
    void (*cancel)(SANE_Handle) = nullptr;
    SANE_String_Const (*strstatus)(SANE_Status) = nullptr;
};

// Casts the dlsym result to the type of f; a missing symbol gives false, which makes load() give
// up.
template <typename F> bool lookUp(void *lib, const char *name, F &f)
{
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

QString statusText(const SaneCalls &sane, SANE_Status s)
{
    // Falls back to the numeric status when there is no strstatus call or it returns null.
    const char *t = sane.strstatus ? sane.strstatus(s) : nullptr;
    return t ? QString::fromLocal8Bit(t) : QString::number(int(s));
}

// One frame as SANE delivered it.
struct Frame {
    SANE_Parameters p{};
    QByteArray bytes;
    int lines() const
    {
        // SANE gives a negative line count when the length is unknown; then whole lines are
        // counted from the bytes, e.g. 300500 bytes at 1000 per line give 300, and the partial
        // line is dropped.
        if (p.lines > 0)
            return p.lines;
        // A hand scanner does not know its length in advance.
        return p.bytes_per_line > 0 ? int(bytes.size() / p.bytes_per_line) : 0;
    }
};

// A 16-bit sample (in the machine's byte order, as SANE delivers it) as 8 bits.
uchar high8(const uchar *at)
{
    quint16 v;
    // memcpy avoids an unaligned 16-bit read; the shift keeps the high byte, e.g. 0xABCD becomes
    // 0xAB.
    std::memcpy(&v, at, 2);
    return uchar(v >> 8);
}

// The picture of the frames of one page: a grey or colour frame, or the three
// colour frames of a three-pass scanner. Null when their format is one the
// program does not read.
QImage pictureOf(const QList<Frame> &frames)
{
    if (frames.isEmpty())
        return {};
    // The last frame gives the size; in three-pass mode every band is checked against it below.
    const Frame &f = frames.last();
    const int w = f.p.pixels_per_line;
    const int h = f.lines();
    const int bpl = f.p.bytes_per_line;
    if (w <= 0 || h <= 0 || bpl <= 0)
        return {};
    const auto line = [&](const Frame &fr, int y) {
        return reinterpret_cast<const uchar *>(fr.bytes.constData()) + qsizetype(y) * fr.p.bytes_per_line;
    };
    if (f.p.format == SANE_FRAME_GRAY) {
        if (f.p.depth == 1) {
            // Line art: a set bit is black.
            QImage img(w, h, QImage::Format_Mono);
            // Index 0 is white and index 1 black, so a set bit in the copied data shows black.
            img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            for (int y = 0; y < h; ++y)
                std::memcpy(img.scanLine(y), line(f, y), size_t(std::min<qsizetype>(bpl, img.bytesPerLine())));
            return img;
        }
        QImage img(w, h, QImage::Format_Grayscale8);
        for (int y = 0; y < h; ++y) {
            const uchar *src = line(f, y);
            uchar *dst = img.scanLine(y);
            if (f.p.depth == 8)
                std::memcpy(dst, src, size_t(w));
            else if (f.p.depth == 16)
                for (int x = 0; x < w; ++x)
                    dst[x] = high8(src + 2 * x);
            else
                return {};
        }
        return img;
    }
    QImage img(w, h, QImage::Format_RGB888);
    if (f.p.format == SANE_FRAME_RGB) {
        for (int y = 0; y < h; ++y) {
            const uchar *src = line(f, y);
            uchar *dst = img.scanLine(y);
            if (f.p.depth == 8)
                std::memcpy(dst, src, size_t(3 * w));
            else if (f.p.depth == 16)
                for (int x = 0; x < 3 * w; ++x)
                    dst[x] = high8(src + 2 * x);
            else
                return {};
        }
        return img;
    }
    // Three passes, one colour each.
    const Frame *bands[3] = {nullptr, nullptr, nullptr};
    for (const Frame &fr : frames) {
        const int band = fr.p.format == SANE_FRAME_RED ? 0 : fr.p.format == SANE_FRAME_GREEN ? 1
                       : fr.p.format == SANE_FRAME_BLUE ? 2 : -1;
        // Any frame that is not a single colour band, is narrower or wider, is shorter, or has
        // another depth makes the picture null; a repeated band replaces the earlier one.
        if (band < 0 || fr.p.pixels_per_line != w || fr.lines() < h || (fr.p.depth != 8 && fr.p.depth != 16))
            return {};
        bands[band] = &fr;
    }
    if (!bands[0] || !bands[1] || !bands[2])
        return {};
    for (int y = 0; y < h; ++y) {
        uchar *dst = img.scanLine(y);
        for (int b = 0; b < 3; ++b) {
            const uchar *src = line(*bands[b], y);
            for (int x = 0; x < w; ++x)
                dst[3 * x + b] = bands[b]->p.depth == 8 ? src[x] : high8(src + 2 * x);
        }
    }
    return img;
}

} // namespace

struct Scanner::Sane {
    void *lib = nullptr;
    bool started = false;
    SaneCalls call;
    QThread thread;
    QObject *worker = nullptr; // lives on the thread; every SANE call runs there
    // Set by the worker thread while a device is open, read by the destructor on the owner's
    // thread to cancel it.
    std::atomic<SANE_Handle> scanning{nullptr};

    // Runs work on the scanner's thread. Its answer goes to the application
    // object, which outlives the scanner, and reaches the scanner if it still
    // exists then.
    template <typename F> void post(F &&work)
    {
        // Queued, so the work runs in the worker thread's event loop, in the order posted.
        QMetaObject::invokeMethod(worker, std::forward<F>(work), Qt::QueuedConnection);
    }
};

Scanner::Scanner(const QString &library, QObject *parent) : QObject(parent), m_library(library) {}

Scanner::~Scanner()
{
    if (!m_sane)
        return;
    // Cancelling makes a blocked read on the worker return a non-EOF status, so the scan ends and
    // the thread can be quit.
    if (SANE_Handle h = m_sane->scanning.load())
        m_sane->call.cancel(h);
    if (m_sane->thread.isRunning()) {
        // sane_exit only follows a successful sane_init, and must run on the thread that made
        // every other call.
        if (m_sane->started)
            QMetaObject::invokeMethod(m_sane->worker, [s = m_sane.get()] { s->call.exit(); },
                                      Qt::BlockingQueuedConnection);
        m_sane->thread.quit();
        m_sane->thread.wait();
    }
    // The worker has no parent, so it is deleted here once its thread has stopped.
    delete m_sane->worker;
    if (m_sane->lib)
        dlclose(m_sane->lib);
}

bool Scanner::isLoaded() const { return m_sane && m_sane->started; }

bool Scanner::isBusy() const { return m_busy; }

bool Scanner::load()
{
    // A second call gives the first result; a failed load is not retried, since m_sane already
    // exists.
    if (m_sane)
        return m_sane->started;
    m_sane = std::make_unique<Sane>();
    Sane &s = *m_sane;
    s.lib = dlopen(m_library.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!s.lib)
        return false;
    SaneCalls &c = s.call;
    if (!lookUp(s.lib, "sane_init", c.init) || !lookUp(s.lib, "sane_exit", c.exit) ||
        !lookUp(s.lib, "sane_get_devices", c.get_devices) || !lookUp(s.lib, "sane_open", c.open) ||
        !lookUp(s.lib, "sane_close", c.close) || !lookUp(s.lib, "sane_get_parameters", c.get_parameters) ||
        !lookUp(s.lib, "sane_start", c.start) || !lookUp(s.lib, "sane_read", c.read) ||
        !lookUp(s.lib, "sane_cancel", c.cancel) || !lookUp(s.lib, "sane_strstatus", c.strstatus))
        return false;
    // Made without a parent, because moveToThread needs that.
    s.worker = new QObject;
    s.worker->moveToThread(&s.thread);
    s.thread.setObjectName(QStringLiteral("scanner"));
    s.thread.start();
    // Starting SANE reads its configuration only; no device is asked yet.
    bool ok = false;
    // Blocking, so ok and c, captured by reference, are still alive while the worker uses them.
    QMetaObject::invokeMethod(
        s.worker,
        [&] {
            SANE_Int version = 0;
            ok = c.init(&version, nullptr) == SANE_STATUS_GOOD;
        },
        Qt::BlockingQueuedConnection);
    s.started = ok;
    return ok;
}

void Scanner::reloadSources()
{
    if (!load() || m_busy)
        return;
    // Stays true until the reply runs on the owner's thread, so a second request in between is
    // ignored.
    m_busy = true;
    QPointer<Scanner> self(this);
    // The raw pointer stays usable because the destructor waits for the thread before the Sane
    // object goes.
    m_sane->post([this, self, s = m_sane.get()] {
        QList<ScannerSource> list;
        const SANE_Device **devices = nullptr;
        // SANE_FALSE asks for network devices as well as local ones.
        if (s->call.get_devices(&devices, SANE_FALSE) == SANE_STATUS_GOOD && devices) {
            for (const SANE_Device **d = devices; *d; ++d) {
                const QString product =
                    (QString::fromLocal8Bit((*d)->vendor) + u' ' + QString::fromLocal8Bit((*d)->model)).trimmed();
                list << ScannerSource{QString::fromLocal8Bit((*d)->name), product};
            }
        }
        // this is touched only after self shows the Scanner still exists.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, self, list] {
                if (!self)
                    return;
                m_busy = false;
                emit sourcesListed(list);
            },
            Qt::QueuedConnection);
    });
}

void Scanner::acquire(const QString &deviceName)
{
    if (!load() || m_busy)
        return;
    m_busy = true;
    QPointer<Scanner> self(this);
    m_sane->post([this, self, s = m_sane.get(), deviceName] {
        QImage picture;
        QString error;
        SANE_Handle h = nullptr;
        // The temporary byte array lives until the end of the full expression, so the name stays
        // valid during the call.
        const SANE_Status opened = s->call.open(deviceName.toLocal8Bit().constData(), &h);
        if (opened != SANE_STATUS_GOOD) {
            error = QStringLiteral("o escaner %1 não pôde ser aberto (%2)").arg(deviceName, statusText(s->call, opened));
        } else {
            s->scanning = h;
            QList<Frame> frames;
            // One 64 KiB buffer is reused for every read; each read appends only len bytes.
            QByteArray chunk(64 * 1024, Qt::Uninitialized);
            for (;;) {
                Frame frame;
                // Each pass is one frame: start, its parameters, then reads until the status is no
                // longer GOOD.
                SANE_Status st = s->call.start(h);
                if (st == SANE_STATUS_GOOD)
                    st = s->call.get_parameters(h, &frame.p);
                while (st == SANE_STATUS_GOOD) {
                    SANE_Int len = 0;
                    st = s->call.read(h, reinterpret_cast<SANE_Byte *>(chunk.data()), SANE_Int(chunk.size()), &len);
                    if (st == SANE_STATUS_GOOD)
                        frame.bytes.append(chunk.constData(), len);
                }
                // EOF is the normal end of a frame; any other status, including one caused by the
                // destructor's cancel, ends the scan with an error.
                if (st != SANE_STATUS_EOF) {
                    error = QStringLiteral("a digitalização falhou (%1)").arg(statusText(s->call, st));
                    break;
                }
                frames << frame;
                // A grey or RGB scan stops after one frame; a three-pass scanner loops once per
                // colour.
                if (frame.p.last_frame)
                    break;
            }
            // Cleared before close, so the destructor finds no handle to cancel once it is closed.
            s->scanning = nullptr;
            s->call.cancel(h);
            s->call.close(h);
            if (error.isEmpty()) {
                picture = pictureOf(frames);
                if (picture.isNull())
                    error = QStringLiteral("o escaner entregou uma imagem num formato que o programa não lê");
            }
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, self, picture, error] {
                if (!self)
                    return;
                m_busy = false;
                if (error.isEmpty())
                    emit acquired(picture);
                else
                    emit failed(error);
            },
            Qt::QueuedConnection);
    });
}

void Scanner::waitIdle()
{
    // Waits at most 50 ms per round; the queued reply that clears m_busy is delivered by these
    // event rounds.
    while (m_busy)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

} // namespace zub
