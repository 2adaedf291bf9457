#pragma once
// A connection lost at the commit of one write: the commit of the unit that
// ran a statement beginning with `marker` loses its connection, once the
// server answered it (the write is stored, only its answer is lost) or before
// it was sent (nothing is stored); the first such commit or every one. The
// reads beginning with `failingRead` may be lost too, so that what is stored
// cannot be looked up; and another office may write while the answer is
// lost (meanwhile, before the program looks). Installed for the object's life.
#include <QString>
#include <QVariantList>
#include <functional>

#include "core/data/connection.h"
#include "core/data/dberror.h"

namespace zubtest {

class LostCommit {
public:
    struct Plan {
        Plan(const QString &marker, bool answered = true, bool everyTime = false, const QString &failingRead = {},
             std::function<void()> meanwhile = {})
            : marker(marker), answered(answered), everyTime(everyTime), failingRead(failingRead),
              meanwhile(std::move(meanwhile))
        {
        }
        QString marker;
        bool answered;       // lost after the server committed
        bool everyTime;      // every commit of such a unit, not only the first
        QString failingRead; // reads lost after a lost commit (empty: none)
        std::function<void()> meanwhile; // another office's work while the answer is lost
    };

    explicit LostCommit(const Plan &plan) : m_plan(plan)
    {
        zub::DbConnection::setFaultHookForTests([this](const QString &sql, const QVariantList &, bool answered) {
            hook(sql, answered);
        });
    }
    ~LostCommit() { zub::DbConnection::setFaultHookForTests(nullptr); }
    LostCommit(const LostCommit &) = delete;
    LostCommit &operator=(const LostCommit &) = delete;

    // How many commits were lost.
    int lost() const { return m_lost; }

private:
    static zub::DbError lostConnection()
    {
        return zub::DbError(QStringLiteral("Lost connection to server during query"), 2013,
                            zub::DbError::Kind::ConnectionLost);
    }

    void hook(const QString &sql, bool answered)
    {
        if (answered && sql.trimmed().startsWith(m_plan.marker, Qt::CaseInsensitive))
            m_marked = true;
        if (m_marked && answered == m_plan.answered && sql.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0 &&
            (m_plan.everyTime || m_lost == 0)) {
            m_marked = false;
            ++m_lost;
            if (m_plan.meanwhile)
                m_plan.meanwhile();
            throw lostConnection();
        }
        if (m_lost > 0 && !answered && !m_plan.failingRead.isEmpty() &&
            sql.trimmed().startsWith(m_plan.failingRead, Qt::CaseInsensitive))
            throw lostConnection();
    }

    Plan m_plan;
    bool m_marked = false;
    int m_lost = 0;
};

} // namespace zubtest
