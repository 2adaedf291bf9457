#include "core/shell/accesslog.h"

#include "core/kit/attempt.h"
#include "core/kit/longrun.h"

#include <QSqlQuery>
#include <QSysInfo>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

#include "core/base/clock.h"
#include "core/base/prompts.h"
#include "core/data/checkedwrite.h"
#include "core/data/dberror.h"
#include "core/data/dbmessages.h"
#include "core/shell/http.h"
#include "core/base/session.h"
#include "core/base/settings.h"
#include "core/data/u_dm.h"

namespace zub {

namespace {

constexpr int kMaxNameLength = 15;
// The width of the row's event and extra text. They copy a caption and what
// the screen holds (a name as typed, which may be far longer than the name's
// own column): the row keeps the head of a longer text rather than be lost.
constexpr int kMaxEventLength = 255;

QString fitted(const QString &text)
{
    QString head = text.left(kMaxEventLength);
    if (!head.isEmpty() && head.back().isHighSurrogate())
        head.chop(1); // never half a character
    return head;
}

std::function<QString()> &captionProvider()
{
    static std::function<QString()> p;
    return p;
}

struct LastAnswer {
    QString linkPag;
    QString ipPublico;
};

LastAnswer &lastAnswer()
{
    static LastAnswer a;
    return a;
}

const char *kInsert = "insert into acesso_zub (login_zub,nome_zub,maq_user,maq_name,maq_ip,ip_publico,localidade,"
                      "software,evento,extr,data) values (:login_zub,:nome_zub,:maq_user,:maq_name,:maq_ip,"
                      ":ip_publico,:localidade,:software,:evento,:extr,:data)";

// Finds a row written by a unit whose commit's answer was lost: by the id the
// insert got and the row's own values (after a restart the server may give
// that id to another row).
const char *kReadBack = "select count(*) from acesso_zub where id_acesso=:id and login_zub<=>:login_zub and "
                        "evento<=>:evento and extr<=>:extr and data<=>:data and maq_name<=>:maq_name";

// Stores one row like any other write (runCheckedUnit): a unit whose
// connection was lost before its commit is repeated whole; when the answer to
// the commit was lost the row is looked for, and written once more only when
// it is surely not there. Throws DbError when the row is not stored, or when
// that cannot be known.
void writeRow(const QVariantMap &row)
{
    QVariant id;
    runCheckedUnit(
        dm->my_conexao_med,
        [&] {
            id = QVariant();
            dm->sqlq_zub->run(kInsert, row);
            id = dm->sqlq_zub->lastInsertId();
        },
        [&] {
            if (id.isNull())
                throw std::runtime_error("o servidor não deu a chave do registro, e ele não pode ser procurado");
            QVariantMap look = row;
            look.insert("id", id);
            QSqlQuery q = dm->sqlq_zub->read(kReadBack, look);
            return q.next() && q.value(0).toInt() > 0;
        },
        QString());
}

} // namespace

void setCaptionProvider(std::function<QString()> provider) { captionProvider() = std::move(provider); }

QString LinkPag() { return lastAnswer().linkPag; }
QString ip_publico() { return lastAnswer().ipPublico; }

QString NomeComputador() { return QSysInfo::machineHostName().left(kMaxNameLength); }

QString UserComputador()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    if (name.isEmpty()) {
        // Started without a login shell (a service, a container): ask the user database.
        passwd entry{};
        passwd *found = nullptr;
        char buffer[1024];
        if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
            name = QString::fromLocal8Bit(found->pw_name);
    }
    return name.left(kMaxNameLength);
}

QString localIpAddress()
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return QString();
    QString found;
    for (ifaddrs *i = list; i && found.isEmpty(); i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {0};
        const auto *in = reinterpret_cast<const sockaddr_in *>(i->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            found = QString::fromLatin1(text);
    }
    freeifaddrs(list);
    return found;
}

QString softwareTag(const QString &caption) { return QStringLiteral("Zub - ") + caption.right(11); }

void grava_log(const QString &ativi, const QString &extr)
{
    if (!dm)
        return;
    // The public address, when the firm's page gives it; the row is written
    // either way, without an address when the page could not be read.
    QString address;
    QString web = settings().webAddress.trimmed();
    while (web.endsWith(u'/'))
        web.chop(1);
    if (!web.isEmpty()) {
        // The wait holds the window open: the work the row records, and the
        // row itself, never come after the row of the program's end.
        const LongRun waiting;
        const HttpResponse page = httpGet(web + QLatin1String(kPublicAddressPage));
        if (page.ok) {
            LastAnswer &last = lastAnswer();
            last.linkPag = QString::fromUtf8(page.body);
            last.ipPublico = last.linkPag.mid(17);
            address = last.ipPublico;
        }
    }

    const Session &s = session();
    const QString caption = captionProvider() ? captionProvider()() : QString();
    try {
        writeRow({
            {"login_zub", s.user},
            {"nome_zub", s.nome},
            {"maq_user", UserComputador()},
            {"maq_name", NomeComputador()},
            {"maq_ip", localIpAddress()},
            {"ip_publico", address},
            {"localidade", QStringLiteral("localidade")},
            {"software", softwareTag(caption)},
            {"evento", fitted(ativi)},
            {"extr", fitted(extr)},
            {"data", clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm"))},
        });
    } catch (const std::exception &e) {
        // The work the row records goes on; the user is told the row is missing.
        const auto *db = dynamic_cast<const DbError *>(&e);
        const bool uncertain = db && db->kind() == DbError::Kind::Uncertain;
        showFailure(QStringLiteral("O registro de acesso \"%1\" %2")
                        .arg(ativi, uncertain ? QStringLiteral("pode não ter sido gravado")
                                              : QStringLiteral("não foi gravado")),
                    e);
    }
}

} // namespace zub
