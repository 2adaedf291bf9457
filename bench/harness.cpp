#include "harness.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace bench {

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

namespace {

QString clip(const QString &s)
{
    return s.size() > 160 ? s.left(157) + QStringLiteral("...") : s;
}

// One sample of one side: repetitions until the timed part reaches the minimum;
// returns the time of one repetition and leaves the answer of the last one.
double sampleOf(const Side &s, QStringList &answer)
{
    // A side so fast that even this many repetitions stay under the minimum
    // is timed over these.
    constexpr int kMaxRepetitions = 1000;
    double timed = 0;
    int n = 0;
    do {
        if (s.prepare)
            s.prepare();
        const double t0 = nowMs();
        s.run();
        const double t = nowMs() - t0;
        timed += s.ownTime ? s.ownTime() : t;
        ++n;
        const bool last = timed >= kMinSampleMs || n >= kMaxRepetitions;
        if (last && s.answer)
            answer = s.answer();
        if (s.finish)
            s.finish();
        if (last)
            break;
    } while (true);
    return timed / n;
}

} // namespace

QString difference(const QStringList &program, const QStringList &floor)
{
    const qsizetype n = std::min(program.size(), floor.size());
    for (qsizetype i = 0; i < n; ++i)
        if (program[i] != floor[i])
            return QStringLiteral("item %1 of %2: program \"%3\", floor \"%4\"")
                .arg(i + 1)
                .arg(std::max(program.size(), floor.size()))
                .arg(clip(program[i]), clip(floor[i]));
    if (program.size() != floor.size())
        return QStringLiteral("%1 items from the program, %2 from the floor").arg(program.size()).arg(floor.size());
    return QString();
}

Row &Table::add(const QString &label, double goal, const QString &unit)
{
    m_rows.push_back(std::make_unique<Row>());
    Row &r = *m_rows.back();
    r.label = label;
    r.goal = goal;
    r.unit = unit;
    return r;
}

QString Table::s_answersDir;

void Table::check(Row &row, const QStringList &program, const QStringList &floor)
{
    if (!row.mismatch.isEmpty())
        return;
    row.mismatch = difference(program, floor);
    if (row.mismatch.isEmpty() || s_answersDir.isEmpty())
        return;
    // Both answers whole, for a closer look.
    QString base = row.label;
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    for (const auto &[side, answer] : {std::pair{"program", &program}, std::pair{"floor", &floor}}) {
        QFile f(QDir(s_answersDir).filePath(base + u'.' + QString::fromLatin1(side) + QStringLiteral(".txt")));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(answer->join(u'\n').toUtf8() + '\n');
    }
    row.mismatch += QStringLiteral(" (both answers in %1)").arg(s_answersDir);
}

void Table::sample(Row &row, bool record, bool programFirst, const Side &program, const Side &floor)
{
    QStringList a, b;
    double tp, tf;
    if (programFirst) {
        tp = sampleOf(program, a);
        tf = sampleOf(floor, b);
    } else {
        tf = sampleOf(floor, b);
        tp = sampleOf(program, a);
    }
    if (record) {
        row.program.push_back(tp);
        row.floor.push_back(tf);
    }
    if (program.answer || floor.answer)
        check(row, a, b);
}

void Table::measure(Row &row, const Side &program, const Side &floor)
{
    for (int rep = 0; rep < m_warmups + m_reps; ++rep)
        sample(row, rep >= m_warmups, rep % 2 == 0, program, floor);
    // A short operation is the one a busy machine moves most: its figure is
    // the median of three times as many samples.
    if (median(row.program) < kShortMs && median(row.floor) < kShortMs)
        for (int rep = m_reps; rep < 3 * m_reps; ++rep)
            sample(row, true, rep % 2 == 0, program, floor);
}

namespace {

QString fmtValue(double v, const QString &unit)
{
    if (std::isnan(v))
        return QStringLiteral("-");
    if (unit == QLatin1String("B"))
        return QString::number(qRound64(v)) + QStringLiteral(" B");
    if (v >= 100)
        return QString::number(v, 'f', 0) + QStringLiteral(" ms");
    if (v >= 1)
        return QString::number(v, 'f', 1) + QStringLiteral(" ms");
    return QString::number(v, 'f', 3) + QStringLiteral(" ms");
}

} // namespace

void Table::print() const
{
    std::printf("%-66s %10s %10s %8s %5s\n", "operation", "program", "floor", "ratio", "goal");
    QStringList notes;
    for (const auto &l : m_rows) {
        if (l->program.empty() && l->mismatch.isEmpty())
            continue;
        const double a = median(l->program), b = median(l->floor);
        const QString goal = l->goal > 0 ? QString::number(l->goal, 'f', 1) : QStringLiteral("-");
        QString ratio, mark;
        if (!l->mismatch.isEmpty()) {
            // A row whose answers differ measured nothing worth a ratio.
            ratio = QStringLiteral("DIFFERS");
            mark = QStringLiteral(" !");
        } else {
            const double r = b > 0 ? a / b : std::nan("");
            ratio = std::isnan(r) ? QStringLiteral("-") : QString::number(r, 'f', 2);
            if (l->goal > 0 && r > l->goal)
                mark = QStringLiteral(" *");
        }
        std::printf("%-66s %10s %10s %8s %5s%s\n", qPrintable(l->label), qPrintable(fmtValue(a, l->unit)),
                    qPrintable(fmtValue(b, l->unit)), qPrintable(ratio), qPrintable(goal), qPrintable(mark));
        if (!l->note.isEmpty())
            notes << QStringLiteral("  %1: %2").arg(l->label, l->note);
    }
    std::printf("(* above its goal; ! the program's answer differs from the floor's)\n");
    for (const QString &n : notes)
        std::printf("%s\n", qPrintable(n));
}

QStringList Table::mismatches() const
{
    QStringList out;
    for (const auto &l : m_rows)
        if (!l->mismatch.isEmpty())
            out << u'"' + l->label + QStringLiteral("\": ") + l->mismatch;
    return out;
}

} // namespace bench
