#pragma once
// Prompts for the benchmark programs: nothing is shown, every question is
// answered No or Cancel, and every text the program says is kept, so that a
// run that reports a failure is seen.
#include <QString>
#include <QStringList>

#include "core/base/prompts.h"

namespace bench {

class SilentPrompts : public zub::Prompts {
public:
    QStringList said; // "message: …" and "error: …", in order
    QString last;     // the last text said, alone
    void message(const QString &t) override { keep(QStringLiteral("message: "), t); }
    void error(const QString &t) override { keep(QStringLiteral("error: "), t); }
    int question(const QString &, const QString &) override { return zub::mrNo; }
    int confirmLoss(const QString &, const QString &) override { return zub::mrNo; }
    int confirm2(const QString &, const QString &, const QString &, const QString &) override { return zub::mrCancel; }
    int confirm3(const QString &, const QString &, const QString &, const QString &, const QString &) override
    {
        return zub::mrCancel;
    }
    bool inputText(const QString &, const QString &, QString &) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(const QString &, const QString &, const QString &) override { return {}; }
    void progressStart(const QString &, bool) override {}
    bool progress(const QString &, qint64, qint64) override { return true; }
    void progressEnd() override {}

protected:
    QString chooseSaveFileName(const QString &, const QString &, const QString &) override { return {}; }

private:
    void keep(const QString &kind, const QString &t)
    {
        said << kind + t;
        last = t;
    }
};

} // namespace bench
