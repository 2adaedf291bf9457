// The demo mail server of scripts/demo-mail.sh, on a local database of the
// test's own: a message received before a "stop" and "start" is still there
// afterwards, and numbering goes on after the highest message in the inbox,
// also when an earlier one was removed meanwhile.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <memory>

#include "core/base/settings.h"
#include "core/shell/mail.h"
#include "support/ownserver.h"

namespace {

class DemoMailTest : public ::testing::Test {
protected:
    void SetUp() override { db = std::make_unique<zubtest::OwnServer>(); }
    void TearDown() override
    {
        zub::useSettingsFile(QString());
        if (db)
            script("stop");
    }

    // Runs the script as the office would, on the database's data folder;
    // true when it ends well.
    bool script(const QString &command)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZUB_DATA_DIR", db->folder());
        env.remove("ZUB_CONFIG");
        env.remove("ZUB_MAIL_PORT");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZUB_SOURCE_DIR "/scripts/demo-mail.sh"), {command});
        const bool ended = p.waitForFinished(60000);
        const bool ok = ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok)
            ADD_FAILURE() << "demo-mail.sh " << command.toStdString() << ": " << p.readAllStandardError().toStdString();
        return ok;
    }

    // A payout statement through the consultancy's account that the script
    // wrote into the settings file.
    void send(const QString &subject)
    {
        zub::useSettingsFile(db->folder() + "/zubernacolo.ini");
        zub::MailResult result;
        zub::EnviarEmail_xrbn(subject, "medico@clinica.example.com", QString(), QString(),
                              "repasse@xrbn.example.com", {"<p>" + subject + "</p>"}, &result);
        EXPECT_TRUE(result.sent) << result.error.toStdString();
    }

    QString inbox() const { return db->folder() + "/mail/inbox"; }

    // The subject of every message in the inbox, by file name.
    QMap<QString, QString> received() const
    {
        QMap<QString, QString> out;
        for (const QString &name : QDir(inbox()).entryList({"*.json"}, QDir::Files, QDir::Name)) {
            QFile f(inbox() + "/" + name);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            out.insert(name.chopped(5),
                       QJsonDocument::fromJson(f.readAll()).object()["headers"].toObject()["Subject"].toString());
            EXPECT_TRUE(QFile::exists(inbox() + "/" + name.chopped(5) + ".eml")) << name.toStdString();
        }
        return out;
    }

    std::unique_ptr<zubtest::OwnServer> db;
};

TEST_F(DemoMailTest, AServerStartedAgainNeverWritesOverAMessageReceived)
{
    ASSERT_TRUE(script("start"));
    send("primeira");
    ASSERT_TRUE(script("stop"));
    ASSERT_TRUE(script("start"));
    send("segunda");
    EXPECT_EQ(received(), (QMap<QString, QString>{{"0001", "primeira"}, {"0002", "segunda"}}));

    // The office cleans out the first message; the next one still comes after
    // the highest number, never in place of the second.
    QFile::remove(inbox() + "/0001.eml");
    QFile::remove(inbox() + "/0001.json");
    ASSERT_TRUE(script("stop"));
    ASSERT_TRUE(script("start"));
    send("terceira");
    EXPECT_EQ(received(), (QMap<QString, QString>{{"0002", "segunda"}, {"0003", "terceira"}}));
}

} // namespace
