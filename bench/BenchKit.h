#pragma once
// What the benchmarks share: the tiny run CI makes of each, the statements a window sends
// (traced in SQLite with their values written in), and the two anchors a shop-floor
// window is measured against: the same statements through SQLite's own C interface (the
// engine's floor) and in the sqlite3 command-line program.
//
// Timing: the window and its anchors run in turn, round after round, and each reports the
// median of its rounds, of wall time and of CPU time (the process's own, the program's as
// a child's), so that a load that comes and goes falls on all of them alike.

#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench {

// HRMS_BENCH_TINY=1: a tiny data set in a database made afresh and one round; the run is
// checked, not timed (CI runs every benchmark so, and a crash fails it).
inline bool tiny() {
    static const bool t = qEnvironmentVariableIntValue("HRMS_BENCH_TINY") != 0;
    return t;
}
inline int sized(int full, int small) { return tiny() ? small : full; }
inline int rounds(int full) { return tiny() ? 1 : full; }

// The database file named on the command line, or `name` in the temporary folder (a tiny
// run's made afresh beside it), created empty when missing: the data layer opens only a
// file that exists.
inline QString databaseFile(int argc, char** argv, const QString& name) {
    QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(name);
    if (argc <= 1 && tiny()) {
        file.insert(file.lastIndexOf(QLatin1Char('.')), QStringLiteral("-tiny"));
        QFile::remove(file);
    }
    if (!QFile::exists(file)) {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(file));
            std::exit(2);
        }
    }
    return file;
}

// The exit status: 0 when the targets are met; a tiny run only has to finish.
inline int verdict(bool met) {
    std::fflush(stdout);
    if (tiny()) {
        std::printf("tiny run completed (times not judged)\n");
        return 0;
    }
    return met ? 0 : 1;
}

inline double median(QVector<double> v) {
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double cpuMsNow(int who = RUSAGE_SELF) {
    rusage u{};
    getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Wall and CPU time of one stretch.
struct Time {
    double wall = 0, cpu = 0;
};
inline Time timed(const std::function<void()>& f) {
    QElapsedTimer t;
    const double c0 = cpuMsNow();
    t.start();
    f();
    return {t.nsecsElapsed() / 1e6, cpuMsNow() - c0};
}

// The rounds of one contender.
struct Times {
    QVector<double> wall, cpu;
    void add(Time t) {
        wall << t.wall;
        cpu << t.cpu;
    }
    double ms() const { return median(wall); }
    double cpuMs() const { return median(cpu); }
};

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); -1 when unknown.
inline long statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}
// Starts a new peak-memory measurement (VmHWM from the present size; Linux 4.0 and later).
inline void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

inline sqlite3* sqliteOf(const QString& connectionName) {
    const QVariant h = QSqlDatabase::database(connectionName, false).driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// Every statement SQLite runs on a connection while recording, with its bound values
// written in, as sqlite3 would be given it.
class StatementTrace {
public:
    explicit StatementTrace(const QString& connectionName) : handle_(sqliteOf(connectionName)) {
        if (!handle_) {
            std::fprintf(stderr, "cannot trace the SQLite connection\n");
            std::exit(2);
        }
    }
    QStringList record(const std::function<void()>& f) {
        statements_.clear();
        sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &StatementTrace::callback, this);
        f();
        sqlite3_trace_v2(handle_, 0, nullptr, nullptr);
        return statements_;
    }

private:
    static int callback(unsigned type, void* self, void* stmt, void* text) {
        auto* t = static_cast<StatementTrace*>(self);
        const char* raw = static_cast<const char*>(text);
        if (type != SQLITE_TRACE_STMT || (raw && raw[0] == '-' && raw[1] == '-')) return 0;
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt))) {
            t->statements_ << QString::fromUtf8(sql);
            sqlite3_free(sql);
        }
        return 0;
    }
    sqlite3* handle_;
    QStringList statements_;
};

// The engine's floor: statements through SQLite's C interface on a connection of its own
// (kept open, so its cache is as warm as the window's), every value of every row read
// once as its type.
class CFloor {
public:
    explicit CFloor(const QString& file) {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
            std::exit(2);
        }
    }
    ~CFloor() { sqlite3_close(db_); }
    CFloor(const CFloor&) = delete;
    CFloor& operator=(const CFloor&) = delete;

    // Runs the statements once; the rows they gave.
    long long run(const QStringList& statements) {
        long long rows = 0;
        for (const QString& text : statements) {
            const QByteArray sql = text.toUtf8();
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db_));
                std::exit(2);
            }
            const int n = sqlite3_column_count(s);
            while (sqlite3_step(s) == SQLITE_ROW) {
                ++rows;
                for (int i = 0; i < n; ++i) {
                    switch (sqlite3_column_type(s, i)) {
                    case SQLITE_INTEGER: sink_ += sqlite3_column_int64(s, i); break;
                    case SQLITE_FLOAT: sink_ += (long long)sqlite3_column_double(s, i); break;
                    case SQLITE_NULL: break;
                    default: sink_ += sqlite3_column_bytes(s, i) + (sqlite3_column_text(s, i) != nullptr); break;
                    }
                }
            }
            sqlite3_finalize(s);
        }
        return rows;
    }
    Time time(const QStringList& statements) {
        return timed([&] { run(statements); });
    }

private:
    sqlite3* db_ = nullptr;
    long long sink_ = 0;
};

// The sqlite3 command-line program running the statements in one session, output thrown
// away, start-up included; the CPU time is the program's.
inline Time cliTime(const QString& dbFile, const QStringList& statements, int repeat = 1) {
    const QString path =
        QDir::temp().filePath(QStringLiteral("hrms_bench_%1.sql").arg(QCoreApplication::applicationPid()));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {-1, -1};
    QByteArray once;
    for (const QString& s : statements) once += (s + QStringLiteral(";\n")).toUtf8();
    for (int i = 0; i < repeat; ++i) f.write(once);
    f.close();
    const double c0 = cpuMsNow(RUSAGE_CHILDREN);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardInputFile(path);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), dbFile});
    p.waitForFinished(-1);
    const Time out{t.nsecsElapsed() / 1e6, cpuMsNow(RUSAGE_CHILDREN) - c0};
    if (p.exitCode() != 0) std::fprintf(stderr, "sqlite3: %s\n", p.readAllStandardError().constData());
    QFile::remove(path);
    return out;
}

// One window against its floor and the command-line program.
struct Anchored {
    Times window, floor, cli;
    double toFloor() const { return window.ms() / floor.ms(); }
    double toCli() const { return window.ms() / cli.ms(); }
    double cpuToFloor() const { return window.cpuMs() / floor.cpuMs(); }
    // One line: the times, the ratios, and the goal against the floor.
    bool print(const char* name, const QString& what, double goal) const {
        const bool met = toFloor() <= goal;
        std::printf("%-30s %s\n  window %.2f ms (CPU %.2f), C floor %.2f ms (CPU %.2f), sqlite3 %.2f ms (CPU %.2f)\n"
                    "  ratio: %.2fx the floor (CPU %.2fx), %.2fx sqlite3; goal <= %.1fx the floor: %s\n",
                    name, qPrintable(what), window.ms(), window.cpuMs(), floor.ms(), floor.cpuMs(), cli.ms(),
                    cli.cpuMs(), toFloor(), cpuToFloor(), toCli(), goal, met ? "met" : "MISSED");
        std::fflush(stdout);
        return met;
    }
};

// Runs the window and its statements in turn, `rounds` times, after one traced warm-up
// that records the statements. `repeat` runs each contender that many times a round (a
// short window is timed over many calls).
inline Anchored anchored(const QString& dbFile, StatementTrace& trace, CFloor& floor, int rounds,
                         const std::function<void()>& window, QStringList* sent = nullptr, int repeat = 1) {
    const QStringList statements = trace.record(window);
    if (sent) *sent = statements;
    floor.run(statements);  // warm
    Anchored a;
    for (int r = 0; r < rounds; ++r) {
        Time w = timed([&] {
            for (int i = 0; i < repeat; ++i) window();
        });
        Time f = timed([&] {
            for (int i = 0; i < repeat; ++i) floor.run(statements);
        });
        Time c = cliTime(dbFile, statements, repeat);
        for (Time* t : {&w, &f, &c}) {
            t->wall /= repeat;
            t->cpu /= repeat;
        }
        a.window.add(w);
        a.floor.add(f);
        a.cli.add(c);
    }
    return a;
}

}  // namespace bench
