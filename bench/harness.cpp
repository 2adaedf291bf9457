/*
 * Times a program side against a floor side in interleaved pairs, compares their answers, decides
 * how many pairs a row needs, and prints the table with its failures. Table::measure calls
 * measureSamples, which runs warm-up and recorded pairs through sample; sample drives two Taking
 * objects one repetition at a time until both have timed enough, records each side's time per
 * repetition and compares the answers through check. After the fixed rounds, short operations get
 * extra pairs and undecided() keeps adding pairs within a count and time budget; a row still over
 * its goal is measured once more through remeasureOverGoal. selfCheck() switches these steps to
 * their planted-fault work, and print, failures and finish read the rows' state at the end.
 */
#include "harness.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

namespace bench {

bool selfCheck()
{
    // Read once, on the first call; later changes to the environment are not seen.
    static const bool on = qEnvironmentVariable("ZUB_BENCH_SELF_CHECK") == QLatin1String("1");
    return on;
}

// Pairs whose floor time is not above zero are skipped, and a row without any usable pair gives
// NaN from median. Program {4, 6} against floor {2, 2} gives ratios {2, 3} and a median of 2.5.
double Row::ratio() const
{
    std::vector<double> r;
    for (size_t i = 0; i < std::min(program.size(), floor.size()); ++i)
        if (floor[i] > 0)
            r.push_back(program[i] / floor[i]);
    return median(r);
}

double nowMs()
{
    using namespace std::chrono;
    // steady_clock is monotonic, so differences stay right when the wall clock is set.
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The vector is taken by value, so sorting leaves the caller's samples in their order. Empty gives
// NaN; an even count averages the two middle values, so {1, 2, 3, 10} gives 2.5.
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
    // A text over 160 characters keeps its first 157 and three dots, 160 in all.
    return s.size() > 160 ? s.left(157) + QStringLiteral("...") : s;
}

// One side's part of a pair of samples: its repetitions until its timed part
// reaches the minimum, each run when the pair asks for it; the time of one
// repetition, and the answer of the last one. The self-check runs the side's
// wrong work once instead.
class Taking {
public:
    // The side and the answer list are held by reference and must outlive the Taking; sample keeps
    // both on its own stack.
    Taking(const Side &s, bool wrong, QStringList &answer) : m_s(s), m_wrong(wrong), m_answer(answer) {}
    bool done() const { return m_done; }
    // The divisor is at least 1, so a side never run gives 0.
    double perRepetition() const { return m_timed / std::max(1, m_n); }
    void once()
    {
        // A side so fast that even this many repetitions stay under the
        // minimum is timed over these.
        constexpr int kMaxRepetitions = 1000;
        // prepare runs before the clock starts, so its time is never counted.
        if (m_s.prepare)
            m_s.prepare();
        const double t0 = nowMs();
        if (m_wrong)
            m_s.wrong();
        else
            m_s.run();
        const double t = nowMs() - t0;
        // A side's ownTime replaces the bench's clock, except for the wrong work, which is timed
        // by the bench.
        m_timed += m_s.ownTime && !m_wrong ? m_s.ownTime() : t;
        ++m_n;
        // The wrong work runs once; otherwise a side stops at 50 ms of timed work or 1000
        // repetitions, so a 12 ms run stops after 5 repetitions, at 60 ms.
        m_done = m_wrong || m_timed >= kMinSampleMs || m_n >= kMaxRepetitions;
        // The answer is read from the last repetition only, before finish runs.
        if (m_done && m_s.answer)
            m_answer = m_s.answer();
        if (m_s.finish)
            m_s.finish();
    }

private:
    const Side &m_s;
    bool m_wrong;
    QStringList &m_answer;
    double m_timed = 0;
    int m_n = 0;
    bool m_done = false;
};

// Whether more samples could still change a row's verdict: the 95 %
// confidence interval of the median of its pairs' ratios (the spread read from
// the quartiles, as a busy machine's outliers would swell a standard
// deviation) still holds its goal. A row without a goal is decided once that
// interval is within 5 % of its median.
bool undecided(const Row &row)
{
    // Only pairs with a positive floor count, as in ratio(). With fewer than two such ratios the
    // row stays undecided only while fewer than two pairs exist, so pairs that all have zero
    // floors still end the sampling.
    const size_t n = std::min(row.program.size(), row.floor.size());
    std::vector<double> r;
    for (size_t i = 0; i < n; ++i)
        if (row.floor[i] > 0)
            r.push_back(row.program[i] / row.floor[i]);
    if (r.size() < 2)
        return n < 2;
    std::sort(r.begin(), r.end());
    // Quartiles by index into the sorted ratios: with 8 ratios q1 is r[2] and q3 is r[6].
    const double q1 = r[r.size() / 4], q3 = r[(3 * r.size()) / 4], mid = median(r);
    // In a normal distribution the interquartile range spans 1.349 standard deviations.
    const double sigma = (q3 - q1) / 1.349;
    // The median's standard error is about 1.253 sigma over the root of n, and 1.96 of them give
    // the 95 % half-width: sigma 0.1 over 16 ratios gives about 0.061.
    const double half = 1.96 * 1.253 * sigma / std::sqrt(double(r.size()));
    if (row.goal <= 0)
        return half > 0.05 * mid;
    // Median 1.9 with half-width 0.15 still holds a goal of 2.0, so more pairs are taken.
    return mid - half <= row.goal && row.goal <= mid + half;
}

} // namespace

// Compares the lists item by item up to the shorter one and reports the first unequal pair,
// counted from 1, with the longer list's size as the total and both texts clipped. If every shared
// item matches, a difference in length is reported; equal lists give an empty text, which callers
// read as agreement.
QString difference(const QStringList &program, const QStringList &floor, const char *first, const char *second)
{
    const QString a = QString::fromLatin1(first), b = QString::fromLatin1(second);
    const qsizetype n = std::min(program.size(), floor.size());
    for (qsizetype i = 0; i < n; ++i)
        if (program[i] != floor[i])
            return QStringLiteral("item %1 of %2: %3 \"%4\", %5 \"%6\"")
                .arg(i + 1)
                .arg(std::max(program.size(), floor.size()))
                .arg(a, clip(program[i]), b, clip(floor[i]));
    if (program.size() != floor.size())
        return QStringLiteral("%1 items from the %2, %3 from the %4").arg(program.size()).arg(a).arg(floor.size()).arg(b);
    return QString();
}

QString Row::figures() const
{
    // Byte rows print as rounded whole numbers; times get no decimals from 100 ms, one from 1 ms
    // and three below, so 0.4567 prints "0.457 ms".
    const auto value = [this](double v) {
        return unit == QLatin1String("B") ? QStringLiteral("%1 B").arg(qRound64(v))
                                          : QStringLiteral("%1 ms").arg(v, 0, 'f', v >= 100 ? 0 : v >= 1 ? 1 : 3);
    };
    return QStringLiteral("ratio %1 (program %2, floor %3, %4 samples)")
        .arg(ratio(), 0, 'f', 2)
        .arg(value(median(program)), value(median(floor)))
        .arg(std::min(program.size(), floor.size()));
}

QString Row::named() const
{
    return u'"' + label + u'"' + (screen.isEmpty() ? QString() : QStringLiteral(" (screen %1)").arg(screen));
}

Row &Table::add(const QString &label, double goal, const QString &unit)
{
    // Rows are held by unique_ptr, so growing m_rows never moves a Row and the returned reference
    // stays valid.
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
    // Only a row's first difference is kept: a row that already differs is not checked again.
    if (!row.mismatch.isEmpty())
        return;
    row.mismatch = difference(program, floor);
    if (row.mismatch.isEmpty() || s_answersDir.isEmpty())
        return;
    // Both answers whole, for a closer look.
    QString base = row.label;
    // Each run of characters other than ASCII letters and digits becomes one dash, so "Open list:
    // 2" is written as "Open-list-2.program.txt" and "Open-list-2.floor.txt"; a file that cannot
    // be opened is passed over.
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    for (const auto &[side, answer] : {std::pair{"program", &program}, std::pair{"floor", &floor}}) {
        QFile f(QDir(s_answersDir).filePath(base + u'.' + QString::fromLatin1(side) + QStringLiteral(".txt")));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(answer->join(u'\n').toUtf8() + '\n');
    }
    row.mismatch += QStringLiteral(" (both answers in %1)").arg(s_answersDir);
}

void Table::checkOwn(Row &row, const QStringList &statements, const QStringList &own)
{
    if (!row.mismatch.isEmpty())
        return;
    // The same first-difference report, under the two sides' own names, with a prefix that tells
    // this check apart.
    const QString d = difference(statements, own, "statements", "bench's own");
    if (!d.isEmpty())
        row.mismatch = QStringLiteral("the statements' answer is not the bench's own: ") + d;
}

void Table::checkOwn(Row &row, const QString &list, qint64 read, qint64 own)
{
    // Both counts become one-line answers: list "Orders" with 10 read and 12 counted compares
    // "Orders: 10 rows" against "Orders: 12 rows".
    const auto rows = [&](qint64 n) {
        const QString count = QStringLiteral("%1 rows").arg(n);
        return QStringList{list.isEmpty() ? count : list + QStringLiteral(": ") + count};
    };
    checkOwn(row, rows(read), rows(own));
}

void Table::remeasureOverGoal(Row &row, const std::function<void()> &again)
{
    // Skipped in the self-check, for a row that already differs and for a row within its goal.
    if (selfCheck() || !row.mismatch.isEmpty() || !row.overGoal())
        return;
    // The first figures are kept before the samples are cleared and stay in firstTry even when the
    // second measurement is within the goal.
    row.firstTry = QStringLiteral("measured again: first ") + row.figures();
    row.program.clear();
    row.floor.clear();
    // A moment's pause first, so that what kept the machine busy a while
    // (another program's burst of work) is likelier to have passed; and the
    // rows the sides work on laid out anew, where a reading lays them out.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    if (m_layAnew)
        m_layAnew();
    again();
}

void Table::sample(Row &row, bool record, bool programFirst, const Side &program, const Side &floor)
{
    // The self-check runs the program's wrong work, where the row has one.
    const bool wrong = selfCheck() && program.wrong;
    // Marks that a fault was planted, which print and failures read to judge whether the check
    // caught it.
    if (wrong)
        row.spoiled = true;
    QStringList a, b;
    Taking p(program, wrong, a), f(floor, false, b);
    // The side chosen by programFirst repeats first, then the two take turns until both are done,
    // so a busy moment of the machine slows both sides of the pair alike.
    Taking &first = programFirst ? p : f, &second = programFirst ? f : p;
    while (!first.done() || !second.done()) {
        if (!first.done())
            first.once();
        if (!second.done())
            second.once();
    }
    // Warm-up pairs still run both sides and compare answers, but record no times.
    if (record) {
        row.program.push_back(p.perRepetition());
        row.floor.push_back(f.perRepetition());
    }
    // Answers are compared only when at least one side gives one.
    if (program.answer || floor.answer)
        check(row, a, b);
}

int Table::rounds() const
{
    // The self-check takes one recorded round and no warm-ups.
    return selfCheck() ? 1 : m_warmups + m_reps;
}

int Table::warmupRounds() const
{
    return selfCheck() ? 0 : m_warmups;
}

void Table::measure(Row &row, const Side &program, const Side &floor)
{
    // One pair runs with the wrong work; a side with slowed work is then measured whole with
    // slowed in place of run and no wrong work, its first pair's times cleared first.
    if (selfCheck()) {
        sample(row, true, true, program, floor);
        if (program.slowed) {
            // The row measured whole with its program's work slowed: the
            // answers still agree, and the ratio must be over the goal.
            Side slow = program;
            slow.run = program.slowed;
            slow.wrong = nullptr;
            row.slowed = true;
            row.program.clear();
            row.floor.clear();
            measureSamples(row, slow, floor);
        }
        return;
    }
    measureSamples(row, program, floor);
    // Outside the self-check, a row over its goal is measured once more from nothing.
    remeasureOverGoal(row, [&] { measureSamples(row, program, floor); });
}

void Table::measureSamples(Row &row, const Side &program, const Side &floor)
{
    // The time budget counts from here, warm-ups included.
    const double started = nowMs();
    for (int rep = 0; rep < m_warmups + m_reps; ++rep)
        sample(row, rep >= m_warmups, rep % 2 == 0, program, floor);
    // A short operation is the one a busy machine moves most: its figure is
    // the median of three times as many samples, five times for one of a few
    // milliseconds.
    int base = m_reps;
    // The longer of the two medians picks the factor: a 4 ms side is under kFewMs, so with 7 reps
    // the row reaches 35 pairs; 12 ms gives 21; 20 ms or more keeps 7.
    const double shorter = std::max(median(row.program), median(row.floor));
    const int factor = shorter < kFewMs ? kFewFactor : shorter < kShortMs ? kShortFactor : 1;
    for (; base < factor * m_reps; ++base)
        sample(row, true, base % 2 == 0, program, floor);
    // Then more samples while they could change its verdict, within a budget
    // of samples and of time, so a noisy row cannot hold the bench for ever.
    constexpr int kMaxSamples = 81;
    constexpr double kBudgetMs = 25000;
    // rep starts at the count of recorded pairs, so the 81 include the earlier ones; sampling also
    // stops once undecided is false, after 25 s from the start, or on a mismatch.
    for (int rep = base; rep < kMaxSamples && undecided(row) && nowMs() - started < kBudgetMs && row.mismatch.isEmpty();
         ++rep)
        sample(row, true, rep % 2 == 0, program, floor);
}

namespace {

// Whether the count of a row's statements named the statement planted in its click.
bool plantedStatementNamed(const Row &row)
{
    // The plant is whitespace-simplified and looked for in each reported fault, case ignored.
    const QString planted = row.plantedStatement.simplified();
    return std::any_of(row.statementFaults.begin(), row.statementFaults.end(),
                       [&](const QString &f) { return f.contains(planted, Qt::CaseInsensitive); });
}

QString fmtValue(double v, const QString &unit)
{
    // NaN, the median of a row without samples, prints as a dash; otherwise units and decimals
    // follow Row::figures.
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
    if (selfCheck()) {
        std::printf("%-66s %s\n", "operation (self-check: its program side wrong)", "answer check");
        for (const auto &l : m_rows) {
            // A row without a wrong side is reported first, whatever its answers; a spoiled row is
            // caught only when its answers differed.
            const char *verdict = !l->spoiled              ? "NO WRONG SIDE: cannot be shown to fail"
                                  : l->mismatch.isEmpty() ? "NOT CAUGHT: the answers agree"
                                                          : "caught";
            std::printf("%-66s %s\n", qPrintable(l->label), verdict);
            if (l->spoiled && !l->mismatch.isEmpty())
                std::printf("    %s\n", qPrintable(l->mismatch));
            if (l->slowed)
                std::printf("    its program side slowed on purpose: %s, %s\n",
                            l->overGoal() ? "caught" : "NOT CAUGHT", qPrintable(l->figures()));
            if (!l->plantedStatement.isEmpty())
                std::printf("    a statement planted for every row it lists: %s\n",
                            qPrintable(plantedStatementNamed(*l) ? l->statementFaults.join(QStringLiteral("; "))
                                                                 : QStringLiteral("NOT CAUGHT")));
            // Statement faults are reported as unexpected only for a row with nothing planted.
            for (const QString &f : l->plantedStatement.isEmpty() ? l->statementFaults : QStringList())
                std::printf("    OVER ITS COUNT OF STATEMENTS, nothing planted: %s\n", qPrintable(f));
        }
        return;
    }
    std::printf("%-66s %10s %10s %8s %5s %4s\n", "operation", "program", "floor", "ratio", "goal", "n");
    QStringList notes;
    for (const auto &l : m_rows) {
        // A row without samples shows only when its answers differed.
        if (l->program.empty() && l->mismatch.isEmpty())
            continue;
        const double a = median(l->program), b = median(l->floor);
        const QString goal = l->goal > 0 ? QString::number(l->goal, 'f', 1) : QStringLiteral("-");
        QString ratio, mark;
        // A differing row shows DIFFERS and ! instead of a ratio; otherwise * marks a row over its
        // goal, and # is added for statement faults either way.
        if (!l->mismatch.isEmpty()) {
            // A row whose answers differ measured nothing worth a ratio.
            ratio = QStringLiteral("DIFFERS");
            mark = QStringLiteral(" !");
        } else {
            const double r = l->ratio();
            ratio = std::isnan(r) ? QStringLiteral("-") : QString::number(r, 'f', 2);
            if (l->overGoal())
                mark = QStringLiteral(" *");
        }
        if (!l->statementFaults.isEmpty())
            mark += QStringLiteral(" #");
        std::printf("%-66s %10s %10s %8s %5s %4d%s\n", qPrintable(l->label), qPrintable(fmtValue(a, l->unit)),
                    qPrintable(fmtValue(b, l->unit)), qPrintable(ratio), qPrintable(goal), int(l->program.size()),
                    qPrintable(mark));
        QStringList said;
        // The first try and the note, whichever are set, go under the table on one line per row.
        for (const QString &t : {l->firstTry, l->note})
            if (!t.isEmpty())
                said << t;
        if (!said.isEmpty())
            notes << QStringLiteral("  %1: %2").arg(l->label, said.join(QStringLiteral("; ")));
    }
    std::printf("(n samples; ratio: the median of the ratios of samples taken in pairs; * above its goal; ! the "
                "program's answer differs from the floor's, or the statements' from the bench's own; # its click "
                "sends more statements than its screen asks for)\n");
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

// In the self-check a row fails when its planted fault went unnoticed: no wrong side, answers that
// agreed, a slowed side within its goal, a planted statement not named, or statement faults with
// nothing planted. Otherwise a differing row fails for its difference alone, even over its goal,
// and each statement fault fails as well.
QStringList Table::failures() const
{
    QStringList out;
    for (const auto &l : m_rows) {
        if (selfCheck()) {
            if (!l->spoiled)
                out << l->named() + QStringLiteral(" has no wrong program side to show that its check fails");
            else if (l->mismatch.isEmpty())
                out << l->named() + QStringLiteral(": its answer check passed with the program side wrong");
            if (l->slowed && !l->overGoal())
                out << l->named() + QStringLiteral(": its program side slowed on purpose went unnoticed: ") +
                           l->figures() + QStringLiteral(", within its goal %1").arg(l->goal, 0, 'f', 1);
            if (!l->plantedStatement.isEmpty() && !plantedStatementNamed(*l))
                out << l->named() + QStringLiteral(": the statement planted for every row it lists went unnoticed: ") +
                           l->plantedStatement;
            if (l->plantedStatement.isEmpty())
                for (const QString &f : l->statementFaults)
                    out << l->named() + QStringLiteral(", with nothing planted: ") + f;
            continue;
        }
        if (!l->mismatch.isEmpty()) {
            out << l->named() + QStringLiteral(": the answers differ: ") + l->mismatch;
        } else if (l->overGoal()) {
            out << l->named() + QStringLiteral(": %1 is over its goal %2").arg(l->figures()).arg(l->goal, 0, 'f', 1) +
                       (l->firstTry.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(l->firstTry));
        }
        for (const QString &f : l->statementFaults)
            out << l->named() + QStringLiteral(": ") + f;
    }
    return out;
}

int Table::finish(const char *what) const
{
    print();
    const QStringList f = failures();
    for (const QString &m : f)
        std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(m));
    // stdout is flushed so the printed table is written before the status is returned.
    std::fflush(stdout);
    // 0 only when failures() is empty.
    return f.isEmpty() ? 0 : 1;
}

} // namespace bench
