#pragma once
// The measuring harness of the bench: a table of rows, each timing the
// program's way of doing one piece of work against its floor (the same work
// done with bare Qt, or by the server and its command-line client alone), and
// each comparing the two answers.
//
// Program and floor take their samples in pairs: a pair repeats the work of
// both sides, one repetition of one side and then one of the other, until
// each side's timed part reaches 50 ms, and records the time of one
// repetition of each (a busy moment of the machine slows both alike); which
// side starts alternates from pair to pair. A row's ratio is the median of
// its pairs' ratios, over at least seven pairs (three times as many for an
// operation under 20 ms, five times for one under 5 ms), and more pairs are
// taken while they could change its verdict (the median's confidence interval
// holds the goal). A row over its goal is measured once more, anew, before it
// counts as over, and its failure gives both measurements. A row whose answers
// differ shows the difference instead of a ratio; a row whose answers differ,
// whose ratio is over its goal or whose click sends more statements than its
// screen asks for (statement_count.h) makes the bench fail once the table is
// printed.
//
// With ZUB_BENCH_SELF_CHECK=1 in the environment every row runs once with its
// program side deliberately wrong (a row dropped, a write skipped), one row is
// measured whole with its program side slowed on purpose, and one click sends
// a statement for every row it lists: the bench then passes only when every
// row's answer check caught its wrong side, the slowed row's ratio is over its
// goal and the count of the statements names the planted one.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

constexpr double kMinSampleMs = 50;
constexpr int kMinReps = 7;
// Operations shorter than these get three and five times the samples.
constexpr double kShortMs = 20, kFewMs = 5;
constexpr int kShortFactor = 3, kFewFactor = 5;

double nowMs();
double median(std::vector<double> v);

// One side of a row. prepare and finish run around every repetition and are
// not timed; answer is read after the last repetition of a sample, before its
// finish, and is not timed either.
struct Side {
    std::function<void()> prepare;
    std::function<void()> run;
    std::function<QStringList()> answer;
    std::function<void()> finish;
    // When set, the time of the last run as the side measured it itself (the
    // server's clock around a script of statements), instead of the bench's.
    std::function<double()> ownTime = nullptr;
    // The program side's work done wrong on purpose (a row dropped, a write
    // skipped), run instead of run by the self-check; its answer must then
    // differ from the floor's. prepare, answer and finish run around it as usual.
    std::function<void()> wrong = nullptr;
    // The program side's work slowed on purpose (the same work done three
    // times over), run instead of run when the self-check measures the one row
    // it slows: its ratio must then come out over its goal.
    std::function<void()> slowed = nullptr;
};

// True when the bench runs as its own self-check (ZUB_BENCH_SELF_CHECK=1).
bool selfCheck();

struct Row {
    QString label;
    QString screen; // the screen it drives, named in its failures (empty: none)
    double goal = 0; // 0: no goal
    QString unit = QStringLiteral("ms");
    std::vector<double> program, floor;
    QString mismatch; // the first difference between the answers; empty while they agree
    QString note;     // said under the table
    QString firstTry; // the figures of a first measurement over the goal, measured again
    // The clicks that sent more statements than their screen asks for, or a
    // number that follows the rows read (statement_count.h).
    QStringList statementFaults;
    // Self-check: the row ran with its program side wrong (false: it has no
    // wrong side, which fails the self-check as well).
    bool spoiled = false;
    // Self-check: the row was measured whole with its program side slowed.
    bool slowed = false;
    // Self-check: the statement its click was made to send for every row it
    // lists, which the count of its statements must name.
    QString plantedStatement;
    // The median of the ratios of the samples taken in pairs.
    double ratio() const;
    bool overGoal() const { return goal > 0 && !program.empty() && ratio() > goal; }
    // The medians and the ratio, with the samples they come from.
    QString figures() const;
    // The row as its failures name it: its label and its screen.
    QString named() const;
};

// The first place where two answers differ, as a short text; empty when equal.
QString difference(const QStringList &program, const QStringList &floor, const char *first = "program",
                   const char *second = "floor");

class Table {
public:
    Table(int reps, int warmups) : m_reps(reps), m_warmups(warmups) {}
    int reps() const { return m_reps; }
    int warmups() const { return m_warmups; }
    // The samples a row measured by hand takes, warm-ups first (one, recorded,
    // in the self-check).
    int rounds() const;
    int warmupRounds() const;

    // Rows keep their place in the table; the reference stays valid.
    Row &add(const QString &label, double goal, const QString &unit = QStringLiteral("ms"));

    // Runs the warm-ups and the samples of a row, alternating the sides.
    void measure(Row &row, const Side &program, const Side &floor);
    // One pair of samples, their repetitions interleaved: recorded when
    // record is true.
    void sample(Row &row, bool record, bool programFirst, const Side &program, const Side &floor);
    // Records an answer check made outside measure().
    static void check(Row &row, const QStringList &program, const QStringList &floor);
    // Records the check of the answer of the statements a floor replays
    // against the answer the bench worked out on its own (a count of the rows
    // asked for): statements gone wrong alike on both sides give a wrong answer.
    static void checkOwn(Row &row, const QStringList &statements, const QStringList &own);
    // The same for the rows of one list: those its statement read against the
    // bench's own count of them ("list: N rows"; "N rows" when list is empty).
    static void checkOwn(Row &row, const QString &list, qint64 read, qint64 own);
    // A row over its goal is measured once more, anew, by again, after a
    // moment's pause; its first figures are said under the table and in its
    // failure.
    void remeasureOverGoal(Row &row, const std::function<void()> &again);
    // What reads anew the rows the sides of the rows being measured work on,
    // before a row over its goal is measured again: how a reading lays rows
    // out in memory moves a ratio from one reading to the next (empty: none).
    void setLayAnew(std::function<void()> f) { m_layAnew = std::move(f); }
    // Where the two answers of a row that differs are written, when set.
    static void setAnswersDir(const QString &dir) { s_answersDir = dir; }

    void print() const;
    // Rows whose answers differed, each with its difference.
    QStringList mismatches() const;
    // What makes the bench fail: rows whose answers differ, rows over their
    // goal and clicks over their count of statements; in the self-check, rows
    // whose wrong program side, planted slowdown or planted statement went
    // unnoticed, and clicks over their count without a plant.
    QStringList failures() const;
    // Prints the table and the failures (to stderr, each after what) and
    // returns the exit status: 1 when anything failed.
    int finish(const char *what) const;

private:
    void measureSamples(Row &row, const Side &program, const Side &floor);
    int m_reps, m_warmups;
    std::function<void()> m_layAnew;
    static QString s_answersDir;
    std::vector<std::unique_ptr<Row>> m_rows;
};

} // namespace bench
