#pragma once
// The measuring harness of the bench: a table of rows, each timing the
// program's way of doing one piece of work against its floor (the same work
// done with bare Qt, or by the server and its command-line client alone), and
// each comparing the two answers.
//
// A sample of a side repeats its work until the timed part reaches 50 ms and
// records the time of one repetition; a figure is the median of at least seven
// samples (21 for an operation under 20 ms), program and floor alternating
// which goes first. A row whose answers
// differ shows the difference instead of a ratio, and makes the bench fail.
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
};

struct Row {
    QString label;
    double goal = 0; // 0: no goal
    QString unit = QStringLiteral("ms");
    std::vector<double> program, floor;
    QString mismatch; // the first difference between the answers; empty while they agree
    QString note;     // said under the table
};

// The first place where two answers differ, as a short text; empty when equal.
QString difference(const QStringList &program, const QStringList &floor);

class Table {
public:
    Table(int reps, int warmups) : m_reps(reps), m_warmups(warmups) {}
    int reps() const { return m_reps; }
    int warmups() const { return m_warmups; }

    // Rows keep their place in the table; the reference stays valid.
    Row &add(const QString &label, double goal, const QString &unit = QStringLiteral("ms"));

    // Runs the warm-ups and the samples of a row, alternating the sides.
    void measure(Row &row, const Side &program, const Side &floor);
    // One sample of each side: recorded when record is true.
    void sample(Row &row, bool record, bool programFirst, const Side &program, const Side &floor);
    // Records an answer check made outside measure().
    static void check(Row &row, const QStringList &program, const QStringList &floor);
    // Where the two answers of a row that differs are written, when set.
    static void setAnswersDir(const QString &dir) { s_answersDir = dir; }

    void print() const;
    // Rows whose answers differed, each with its difference.
    QStringList mismatches() const;

private:
    int m_reps, m_warmups;
    static QString s_answersDir;
    std::vector<std::unique_ptr<Row>> m_rows;
};

} // namespace bench
