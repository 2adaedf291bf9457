// The self-update against a local web site: nothing newer, a newer version
// signed with the right key (installed where the test says), and every way an
// update must be refused or skipped without touching the installed program; the
// download keeps the window responsive, shows its progress and can be cancelled.
#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>

#include "core/base/appversion.h"
#include "core/base/settings.h"
#include "core/shell/updater.h"
#include "support/httpserver.h"
#include "support/qtprint.h"
#include "support/scripted.h"

using namespace zubtest;
using Outcome = zub::Updater::Outcome;

namespace {

// An Ed25519 key pair made for the test.
class Ed25519Key {
public:
    // EVP_PKEY_Q_keygen makes a fresh Ed25519 key. The unique_ptr frees it with EVP_PKEY_free when
    // the object goes.
    Ed25519Key() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free) {}
    QByteArray publicKey() const
    {
        // An Ed25519 public key is 32 raw bytes; len comes back with the length actually written.
        unsigned char raw[32];
        size_t len = sizeof raw;
        EVP_PKEY_get_raw_public_key(m_key.get(), raw, &len);
        return QByteArray(reinterpret_cast<const char *>(raw), int(len));
    }
    QByteArray sign(const QByteArray &message) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        // Ed25519 signs in one pass with EVP_DigestSign and no separate digest, hence the null
        // digest type, giving a 64-byte signature.
        unsigned char sig[64];
        size_t len = sizeof sig;
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, m_key.get());
        EVP_DigestSign(ctx.get(), sig, &len, reinterpret_cast<const unsigned char *>(message.constData()),
                       size_t(message.size()));
        return QByteArray(reinterpret_cast<const char *>(sig), int(len));
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

class UpdaterTest : public ::testing::Test {
protected:
    // Saves the global settings, then points them at the local site and the test key. It writes
    // the old program to a temporary file and makes that the updater's install target, so no check
    // touches a real installation.
    void SetUp() override
    {
        saved = zub::settings();
        zub::settings().webAddress = site.url();
        zub::settings().updatePublicKey = QString::fromLatin1(key.publicKey().toBase64());
        target = dir.filePath("zubernacolo");
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOld);
        f.close();
        updater.setInstallTarget(target);
    }
    // Restores the settings saved in SetUp, so the site address and key of one test do not leak
    // into the next.
    void TearDown() override { zub::settings() = saved; }

    // Publishes a control file naming version and a package; the signature covers
    // signedVersion and signedBytes (the published ones unless given).
    void publish(const QString &version, const QByteArray &package, const Ed25519Key *signer = nullptr,
                 const QString &signedVersion = QString(), const QByteArray &signedBytes = QByteArray())
    {
        // The signature covers updateSignedMessage of a version and bytes. Passing another signer,
        // version or bytes produces a control file whose signature does not match what is
        // published.
        const QByteArray sig = (signer ? signer : &key)
                                   ->sign(zub::updateSignedMessage(signedVersion.isEmpty() ? version : signedVersion,
                                                                   signedBytes.isEmpty() ? package : signedBytes));
        // The control file has a [zubernacolo] section with Version, a relative Package path and a
        // base64 Signature. The package itself is stored under the /pacotes/ path counted by
        // packageRequests.
        site.put(zub::kUpdateControlPath, "; newest program\n[zubernacolo]\nVersion=" + version.toUtf8() +
                                              "\nPackage=pacotes/zub-" + version.toUtf8() +
                                              "\nSignature=" + sig.toBase64() + "\n");
        site.put("/administracao/zubernacolo/pacotes/zub-" + version, package);
    }
    QByteArray installed() const
    {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Counts the site's requests whose path contains /pacotes/, that is package downloads as
    // opposed to control-file reads.
    int packageRequests() const { return site.requests().filter("/pacotes/").size(); }
    // A second server of the same files whose every answer waits a while: the
    // download then lasts long enough to be watched and cancelled.
    HttpServer &slowSite(double seconds)
    {
        HttpServer::Options waiting;
        waiting.delaySeconds = seconds;
        // The slow server serves the same root as site with every answer delayed. Switching
        // webAddress to it makes later checks use it.
        slow = std::make_unique<HttpServer>(site.root(), waiting);
        zub::settings().webAddress = slow->url();
        return *slow;
    }

    static constexpr const char *kOld = "old program";
    // The explicit length keeps the embedded zero byte and the two after it, which a plain
    // C-string constructor would cut. The package is therefore binary, 15 bytes in all.
    const QByteArray kNew = QByteArray("new program \x00\x01\x02", 15);
    ScriptedPrompts prompts;
    HttpServer site;
    std::unique_ptr<HttpServer> slow;
    QTemporaryDir dir;
    QString target;
    Ed25519Key key;
    zub::AppSettings saved;
    zub::Updater updater;
};

TEST_F(UpdaterTest, NothingNewerLeavesTheProgramAlone)
{
    // The running version itself, then two others the test expects not to be newer. Each is
    // published in turn, and none may lead to a download.
    for (const QString &version : {zub::pegaversao(), QString("20.12.17.0"), QString("19.99.99.99")}) {
        publish(version, kNew);
        EXPECT_EQ(updater.check(), Outcome::UpToDate) << version.toStdString();
    }
    EXPECT_EQ(installed(), kOld);
    EXPECT_EQ(packageRequests(), 0);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(UpdaterTest, NewerSignedVersionIsInstalledOnce)
{
    publish("20.12.17.10", kNew); // newer by number, though not by text
    EXPECT_EQ(updater.check(), Outcome::Installed);
    EXPECT_EQ(installed(), kNew);
    // The installed file must also be executable by its owner.
    EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ExeOwner);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("20.12.17.10"));
    // The next tick knows it is already installed.
    EXPECT_EQ(updater.check(), Outcome::UpToDate);
    // Over both checks, the package was fetched only once.
    EXPECT_EQ(packageRequests(), 1);
    EXPECT_EQ(prompts.messages.size(), 1);
}

TEST_F(UpdaterTest, PackagesThatDoNotVerifyAreRefused)
{
    Ed25519Key stranger;
    struct Case { const char *what; const Ed25519Key *signer; QString signedVersion; QByteArray signedBytes; };
    const Case cases[] = {
        {"signed by another key", &stranger, {}, {}},
        {"package altered after signing", nullptr, {}, "new program, before the change"},
        {"signature of another version", nullptr, "20.12.17.2", {}},
    };
    int version = 30;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        const QString v = QString("20.12.18.%1").arg(version++);
        publish(v, kNew, c.signer, c.signedVersion, c.signedBytes);
        EXPECT_EQ(updater.check(), Outcome::Refused);
        EXPECT_EQ(installed(), kOld);
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].contains("assinatura")) << prompts.messages[0].toStdString();
        // Refused once, not again on every tick.
        EXPECT_EQ(updater.check(), Outcome::Refused);
        EXPECT_EQ(prompts.messages.size(), 1);
    }
}

TEST_F(UpdaterTest, WithoutAValidKeyNothingIsDownloaded)
{
    publish("21.1.1.1", kNew);
    // Empty, and two non-empty values, none of which the updater may accept as a key. A fresh
    // updater per value keeps an earlier outcome from carrying over.
    for (const QString &badKey : {QString(), QString("bm90IGEga2V5"), QString("!!!")}) {
        SCOPED_TRACE(badKey.toStdString());
        zub::Updater fresh;
        fresh.setInstallTarget(target);
        prompts.clear();
        zub::settings().updatePublicKey = badKey;
        EXPECT_EQ(fresh.check(), Outcome::Refused);
        EXPECT_EQ(prompts.messages.size(), 1);
    }
    // The control file may be read, but no package is fetched when the key is unusable.
    EXPECT_EQ(packageRequests(), 0);
    EXPECT_EQ(installed(), kOld);
}

TEST_F(UpdaterTest, MissingOrMalformedControlFileMeansNoUpdate)
{
    const QByteArray goodSig = key.sign(zub::updateSignedMessage("21.1.1.1", kNew)).toBase64();
    struct Case { const char *what; QByteArray control; };
    const Case cases[] = {
        {"missing", {}},
        {"not a control file", "<html>erro</html>"},
        {"wrong section", "[outro]\nVersion=21.1.1.1\nPackage=p\nSignature=" + goodSig},
        {"no package", "[zubernacolo]\nVersion=21.1.1.1\nSignature=" + goodSig},
        {"version not a number", "[zubernacolo]\nVersion=21.x\nPackage=p\nSignature=" + goodSig},
        {"signature not base64", "[zubernacolo]\nVersion=21.1.1.1\nPackage=p\nSignature=***"},
        {"signature too short", "[zubernacolo]\nVersion=21.1.1.1\nPackage=p\nSignature=" +
                                    QByteArray("abc").toBase64()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The "missing" case relies on running first: nothing has been published yet, so the site
        // has no control file. Later cases overwrite it.
        if (!c.control.isNull())
            site.put(zub::kUpdateControlPath, c.control);
        EXPECT_EQ(updater.check(), Outcome::NoControl);
    }
    EXPECT_EQ(installed(), kOld);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(UpdaterTest, FailedDownloadIsReportedOnceAndRetried)
{
    publish("21.1.1.1", kNew);
    // Deleting the published package from the server's root makes the download fail while the
    // control file still offers the version.
    QFile::remove(site.root() + "/administracao/zubernacolo/pacotes/zub-21.1.1.1");
    EXPECT_EQ(updater.check(), Outcome::Failed);
    EXPECT_EQ(updater.check(), Outcome::Failed);
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(installed(), kOld);
    // Republishing restores the package. The next check installs it, so a failed download is
    // retried, unlike a refusal or a cancellation.
    publish("21.1.1.1", kNew);
    EXPECT_EQ(updater.check(), Outcome::Installed);
    EXPECT_EQ(installed(), kNew);
}

TEST_F(UpdaterTest, DownloadKeepsTheWindowResponsiveAndShowsItsProgress)
{
    // Three mebibytes plus the program, so the download spans several progress reports.
    const QByteArray big = QByteArray(3 * 1024 * 1024, 'z') + kNew;
    publish("21.1.1.1", big);
    slowSite(1.0);
    // Events queued before the check run during its download; a timer tick
    // meanwhile finds the check under way and starts no second one.
    bool ranDuringTheDownload = false;
    // nested starts as Installed, so reading NotChecked afterwards can only come from the call
    // inside the timer.
    Outcome nested = Outcome::Installed;
    // The timer fires 50 ms later, while check is still downloading. It runs because check keeps
    // processing events during the download.
    QTimer::singleShot(50, [&] {
        ranDuringTheDownload = true;
        nested = updater.check();
    });
    EXPECT_EQ(updater.check(), Outcome::Installed);
    EXPECT_TRUE(ranDuringTheDownload);
    EXPECT_EQ(nested, Outcome::NotChecked);
    EXPECT_EQ(installed(), big);
    EXPECT_EQ(slow->requests().filter("/pacotes/").size(), 1);

    // Reported while the server kept it waiting, and at the end with the whole size.
    EXPECT_TRUE(prompts.shown.contains("progress: Atualização do programa"));
    EXPECT_FALSE(prompts.progressOpen);
    const auto &reports = prompts.progressReports;
    ASSERT_GE(reports.size(), 2);
    // Reports start at zero, end at the whole size, and never move backwards.
    EXPECT_EQ(reports.front().position, 0);
    EXPECT_EQ(reports.back().position, big.size());
    EXPECT_EQ(reports.back().maximum, big.size());
    EXPECT_TRUE(reports.back().text.contains("21.1.1.1")) << reports.back().text.toStdString();
    for (int i = 1; i < reports.size(); ++i)
        EXPECT_LE(reports[i - 1].position, reports[i].position);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("instalada"));
}

TEST_F(UpdaterTest, CancelledDownloadInstallsNothingAndSaysSoOnce)
{
    publish("21.1.1.1", kNew);
    slowSite(0.5);
    // The first answer to a progress report is false, which the updater takes as the user
    // cancelling.
    prompts.progressAnswers = {false};
    EXPECT_EQ(updater.check(), Outcome::Cancelled);
    EXPECT_EQ(installed(), kOld);
    EXPECT_FALSE(prompts.progressOpen);
    EXPECT_EQ(prompts.messages,
              QStringList{"A atualização para a versão 21.1.1.1 foi cancelada: nada foi instalado."});
    // The next tick does not fetch the cancelled version again...
    EXPECT_EQ(updater.check(), Outcome::Cancelled);
    EXPECT_EQ(slow->requests().filter("/pacotes/").size(), 1);
    EXPECT_EQ(prompts.messages.size(), 1);
    // ...but a newer one is offered as usual.
    publish("21.1.1.2", kNew);
    EXPECT_EQ(updater.check(), Outcome::Installed);
    EXPECT_EQ(installed(), kNew);
}

// The program's own progress window: shown, moved in thousandths, and its
// button stops the work; without a button nothing can stop it.
TEST(UpdateProgressWindow, ShowsTheProgressAndItsButtonCancels)
{
    zub::QtPrompts qt;
    // The second argument asks for a cancel button; compare the later window started with false.
    qt.progressStart("Atualização do programa", true);
    // One of four is shown as 250 of 1000: the window moves in thousandths, whatever the real
    // sizes.
    EXPECT_TRUE(qt.progress("Baixando a versão 21.1.1.1: 1 MB de 4 MB", 1, 4));
    QPointer<QProgressDialog> dialog;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "dlg_progresso")
            dialog = qobject_cast<QProgressDialog *>(w);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 3000));
    EXPECT_EQ(dialog->value(), 250);
    EXPECT_EQ(dialog->maximum(), 1000);
    EXPECT_EQ(dialog->labelText(), "Baixando a versão 21.1.1.1: 1 MB de 4 MB");
    // A total of zero sets the maximum to 0, which shows a busy bar with no position.
    EXPECT_TRUE(qt.progress("", 0, 0)); // size not known: a busy bar
    EXPECT_EQ(dialog->maximum(), 0);

    auto *cancel = dialog->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancelar");
    QTest::mouseClick(cancel, Qt::LeftButton);
    // After the click, progress returns false, telling the caller to stop, and the window is
    // already hidden.
    EXPECT_FALSE(qt.progress("", 2, 4));
    EXPECT_FALSE(dialog->isVisible());
    qt.progressEnd();
    // The QPointer is null after progressEnd, so the window was deleted rather than only hidden.
    EXPECT_FALSE(dialog);

    qt.progressStart("Sem cancelar", false);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "dlg_progresso")
            dialog = qobject_cast<QProgressDialog *>(w);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QPushButton *>(), nullptr);
    // Closing a window without a button does not count as a cancel: progress keeps returning true.
    dialog->close();
    EXPECT_TRUE(qt.progress("", 1, 2));
    qt.progressEnd();
}

TEST_F(UpdaterTest, NoCheckWithoutWebAddressOrDuringALongRun)
{
    publish("21.1.1.1", kNew);
    {
        // While a LongRun object exists, longRunInProgress is true and check does nothing. Leaving
        // the scope ends it.
        zub::LongRun run;
        EXPECT_TRUE(zub::longRunInProgress());
        EXPECT_EQ(updater.check(), Outcome::NotChecked);
    }
    EXPECT_FALSE(zub::longRunInProgress());
    zub::settings().webAddress.clear();
    EXPECT_EQ(updater.check(), Outcome::NotChecked);
    // Neither refusal reached the server, not even for the control file.
    EXPECT_TRUE(site.requests().isEmpty());
    EXPECT_EQ(installed(), kOld);
}

TEST(UpdateVersions, CompareNumberByNumber)
{
    struct Case { const char *a, *b; int sign; };
    const Case cases[] = {
        {"20.12.17.1", "20.12.17.1", 0}, {"20.12.17.10", "20.12.17.9", 1}, {"20.12.18", "20.12.17.1", 1},
        {"21", "20.12.17.1", 1},         {"20.12.17", "20.12.17.0", 0},    {"20.9.1.1", "20.12.1.1", -1},
        {"abc", "20.12.17.1", -1},       {"1.2.3.4.5", "0.0.0.1", -1},     {"", "0.0.0.0", -1},
    };
    for (const Case &c : cases) {
        const int r = zub::compareVersions(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

} // namespace
