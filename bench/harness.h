#pragma once
// The measuring harness of the bench: a table of rows, each timing the
// program's way of doing one piece of work against its floor (the same work
// done with bare Qt, or by the server and its command-line client alone), and
// each comparing the two answers.
//
// A sample of a side repeats its work until the timed part reaches 50 ms and
// records the time of one repetition; program and floor take their samples in
// pairs, alternating which goes first, and a row's ratio is the median of its
// pairs' ratios (a busy machine slows both of a pair alike). A figure is the
// median of at least seven samples (21 for an operation under 20 ms), and more
// are taken while the ratio is not yet settled. A row over its goal is
// measured once more, anew, before it counts as over. A row whose answers
// differ shows the difference instead of a ratio, and a row whose answers
// differ or whose ratio is over its goal makes the bench fail once the table
// is printed.
//
// With ZUB_BENCH_SELF_CHECK=1 in the environment every row runs once with its
// program side deliberately wrong (a row dropped, a write skipped): the bench
// then passes only when every row's answer check caught it.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

constexpr double kMinSampleMs = 50;
constexpr int kMinReps = 7;
// Operations shorter than this get three times the samples.
constexpr double kShortMs = 20;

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
};

// True when the bench runs as its own self-check (ZUB_BENCH_SELF_CHECK=1).
bool selfCheck();

struct Row {
    QString label;
    double goal = 0; // 0: no goal
    QString unit = QStringLiteral("ms");
    std::vector<double> program, floor;
    QString mismatch; // the first difference between the answers; empty while they agree
    QString note;     // said under the table
    QString firstTry; // the figures of a first measurement over the goal, measured again
    // Self-check: the row ran with its program side wrong (false: it has no
    // wrong side, which fails the self-check as well).
    bool spoiled = false;
    // The median of the ratios of the samples taken in pairs.
    double ratio() const;
    bool overGoal() const { return goal > 0 && !program.empty() && ratio() > goal; }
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
    // One sample of each side: recorded when record is true.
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
    // moment's pause; its first figures are said under the table.
    void remeasureOverGoal(Row &row, const std::function<void()> &again);
    // Where the two answers of a row that differs are written, when set.
    static void setAnswersDir(const QString &dir) { s_answersDir = dir; }

    void print() const;
    // Rows whose answers differed, each with its difference.
    QStringList mismatches() const;
    // What makes the bench fail: rows whose answers differ and rows over their
    // goal; in the self-check, rows whose wrong program side went unnoticed.
    QStringList failures() const;
    // Prints the table and the failures (to stderr, each after what) and
    // returns the exit status: 1 when anything failed.
    int finish(const char *what) const;

private:
    void measureSamples(Row &row, const Side &program, const Side &floor);
    int m_reps, m_warmups;
    static QString s_answersDir;
    std::vector<std::unique_ptr<Row>> m_rows;
};

} // namespace bench
