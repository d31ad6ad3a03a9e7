#pragma once
// What the benchmarks share: the tiny run CI makes of each, the statements a window sends
// (traced in SQLite, as prepared and with their values written in), and the anchors a
// shop-floor window is measured against: the same statements through SQLite's own C
// interface (the engine's floor: kept and bound as the window's connection does, and
// prepared each time from their text) and in the sqlite3 command-line program, all with
// the program's page cache.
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
#include <QHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <utility>

#include "platform/Connection.h"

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

// A value bound to a statement, as SQLite wrote it into the statement's text.
struct Bound {
    int type = SQLITE_NULL;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    long long i = 0;
    double d = 0;
    QByteArray bytes;
};

// One statement a window sent: its text as prepared (marks in place), the values bound to
// it, and the text with the values written in (as the command-line program is given it).
struct Traced {
    QByteArray shape;
    QVector<Bound> values;
    QString expanded;
};

namespace detail {
inline bool identChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           (static_cast<unsigned char>(c) & 0x80);
}
// Reads one value at `e` as SQLite's expanded text writes it (NULL, an integer, a real
// number, a quoted text with its quotes doubled, x'..' or zeroblob(n)); false if it is
// none of those.
inline bool readValue(const QByteArray& e, qsizetype& at, Bound& v) {
    const qsizetype n = e.size();
    if (e.mid(at, 4) == "NULL") {
        at += 4;
        v.type = SQLITE_NULL;
        return true;
    }
    if (at < n && e[at] == '\'') {
        QByteArray text;
        for (++at; at < n; ++at) {
            if (e[at] == '\'') {
                if (at + 1 < n && e[at + 1] == '\'') {
                    text += '\'';
                    ++at;
                    continue;
                }
                ++at;
                v.type = SQLITE_TEXT;
                v.bytes = text;
                return true;
            }
            text += e[at];
        }
        return false;
    }
    if (at + 1 < n && e[at] == 'x' && e[at + 1] == '\'') {
        const qsizetype end = e.indexOf('\'', at + 2);
        if (end < 0) return false;
        v.type = SQLITE_BLOB;
        v.bytes = QByteArray::fromHex(e.mid(at + 2, end - at - 2));
        at = end + 1;
        return true;
    }
    if (e.mid(at, 9) == "zeroblob(") {
        const qsizetype end = e.indexOf(')', at);
        if (end < 0) return false;
        v.type = SQLITE_BLOB;
        v.bytes = QByteArray(e.mid(at + 9, end - at - 9).toInt(), '\0');
        at = end + 1;
        return true;
    }
    qsizetype end = at;
    bool real = false;
    if (end < n && (e[end] == '-' || e[end] == '+')) ++end;
    while (end < n &&
           (std::isdigit(static_cast<unsigned char>(e[end])) || e[end] == '.' || e[end] == 'e' || e[end] == 'E' ||
            ((e[end] == '-' || e[end] == '+') && (e[end - 1] == 'e' || e[end - 1] == 'E')))) {
        real = real || !std::isdigit(static_cast<unsigned char>(e[end]));
        ++end;
    }
    if (end == at) return false;
    const QByteArray num = e.mid(at, end - at);
    bool ok = false;
    if (real) {
        v.type = SQLITE_FLOAT;
        v.d = num.toDouble(&ok);
    } else {
        v.type = SQLITE_INTEGER;
        v.i = num.toLongLong(&ok);
    }
    at = end;
    return ok;
}
}  // namespace detail

// Takes the bound values back out of `expanded`, walking it beside the prepared text: the
// two are alike but where the prepared text has a mark. False if they do not line up.
inline bool boundValues(const QByteArray& shape, const QByteArray& expanded, QVector<Bound>* values) {
    const qsizetype n = shape.size();
    qsizetype s = 0, e = 0;
    auto copy = [&](qsizetype to) {
        if (expanded.mid(e, to - s) != shape.mid(s, to - s)) return false;
        e += to - s;
        s = to;
        return true;
    };
    while (s < n) {
        const char c = shape[s];
        qsizetype to = s + 1;
        if (c == '-' && s + 1 < n && shape[s + 1] == '-') {
            to = shape.indexOf('\n', s);
            to = to < 0 ? n : to + 1;
        } else if (c == '/' && s + 1 < n && shape[s + 1] == '*') {
            to = shape.indexOf("*/", s + 2);
            to = to < 0 ? n : to + 2;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            for (to = s + 1; to < n; ++to) {
                if (shape[to] != close) continue;
                if (close != ']' && to + 1 < n && shape[to + 1] == close) {
                    ++to;
                    continue;
                }
                ++to;
                break;
            }
        } else if (c == '?' || ((c == ':' || c == '@' || c == '$') && s + 1 < n && detail::identChar(shape[s + 1]))) {
            for (; to < n && detail::identChar(shape[to]); ++to) {
            }
            Bound v;
            if (!detail::readValue(expanded, e, v)) return false;
            values->append(v);
            s = to;
            continue;
        } else if (detail::identChar(c)) {
            for (; to < n && detail::identChar(shape[to]); ++to) {
            }
        }
        if (!copy(to)) return false;
    }
    return e == expanded.size();
}

// Every statement SQLite runs on a connection while recording, with its bound values
// written in, as sqlite3 would be given it; and each as prepared with its values apart.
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
        traced_.clear();
        sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &StatementTrace::callback, this);
        f();
        sqlite3_trace_v2(handle_, 0, nullptr, nullptr);
        return statements_;
    }
    // The statements of the last recording, as prepared, with their values.
    const QVector<Traced>& traced() const { return traced_; }

private:
    static int callback(unsigned type, void* self, void* stmt, void* text) {
        auto* t = static_cast<StatementTrace*>(self);
        const char* raw = static_cast<const char*>(text);
        if (type != SQLITE_TRACE_STMT || (raw && raw[0] == '-' && raw[1] == '-')) return 0;
        auto* st = static_cast<sqlite3_stmt*>(stmt);
        if (char* sql = sqlite3_expanded_sql(st)) {
            Traced one;
            one.expanded = QString::fromUtf8(sql);
            const QByteArray expanded(sql);
            one.shape = QByteArray(sqlite3_sql(st));
            // A statement whose values cannot be told apart runs as written.
            if (!boundValues(one.shape, expanded, &one.values) ||
                one.values.size() != sqlite3_bind_parameter_count(st)) {
                one.shape = expanded;
                one.values.clear();
            }
            t->statements_ << one.expanded;
            t->traced_ << one;
            sqlite3_free(sql);
        }
        return 0;
    }
    sqlite3* handle_;
    QStringList statements_;
    QVector<Traced> traced_;
};

// The engine's floor: statements through SQLite's C interface on a connection of its own
// (kept open, so its cache is as warm as the window's, and with the window's page cache),
// every value of every row read once as its type. Two ways: each statement prepared from
// its text with the values written in (as the command-line program runs it), and kept:
// each shape prepared once and kept, its values bound at each run, as the window's
// connection does.
class CFloor {
public:
    explicit CFloor(const QString& file) {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
            std::exit(2);
        }
        sqlite3_exec(db_, cachePragma().constData(), nullptr, nullptr, nullptr);
    }
    ~CFloor() {
        for (sqlite3_stmt* s : std::as_const(kept_)) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    CFloor(const CFloor&) = delete;
    CFloor& operator=(const CFloor&) = delete;

    // What this connection's page cache holds, in KB: within the process's peak memory,
    // beside the window's.
    long pageCacheKb() const {
        int bytes = 0, highwater = 0;
        sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_USED, &bytes, &highwater, 0);
        return bytes / 1024;
    }

    // The page cache the program gives its SQLite connections, as a statement.
    static QByteArray cachePragma() {
        return "PRAGMA cache_size = -" + QByteArray::number(db::Connection::kSqliteCacheKb);
    }

    // Runs the statements once, each prepared from its text; the rows they gave.
    long long run(const QStringList& statements) {
        long long rows = 0;
        for (const QString& text : statements) {
            const QByteArray sql = text.toUtf8();
            sqlite3_stmt* s = prepare(sql);
            rows += readAll(s);
            sqlite3_finalize(s);
        }
        return rows;
    }
    // Runs the statements once through kept statements, binding their values.
    long long runKept(const QVector<Traced>& statements) {
        long long rows = 0;
        for (const Traced& t : statements) {
            sqlite3_stmt*& s = kept_[t.shape];
            if (!s) s = prepare(t.shape);
            for (int i = 0; i < t.values.size(); ++i) {
                const Bound& v = t.values[i];
                switch (v.type) {
                case SQLITE_INTEGER: sqlite3_bind_int64(s, i + 1, v.i); break;
                case SQLITE_FLOAT: sqlite3_bind_double(s, i + 1, v.d); break;
                case SQLITE_TEXT:
                    sqlite3_bind_text(s, i + 1, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
                    break;
                case SQLITE_BLOB:
                    sqlite3_bind_blob(s, i + 1, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
                    break;
                default: sqlite3_bind_null(s, i + 1); break;
                }
            }
            rows += readAll(s);
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
        return rows;
    }
    Time time(const QStringList& statements) {
        return timed([&] { run(statements); });
    }

private:
    sqlite3_stmt* prepare(const QByteArray& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db_));
            std::exit(2);
        }
        return s;
    }
    long long readAll(sqlite3_stmt* s) {
        long long rows = 0;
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
        return rows;
    }
    sqlite3* db_ = nullptr;
    QHash<QByteArray, sqlite3_stmt*> kept_;
    long long sink_ = 0;
};

// The sqlite3 command-line program running the statements in one session, output thrown
// away, start-up included, with the program's page cache; the CPU time is the program's.
inline Time cliTime(const QString& dbFile, const QStringList& statements, int repeat = 1) {
    const QString path =
        QDir::temp().filePath(QStringLiteral("hrms_bench_%1.sql").arg(QCoreApplication::applicationPid()));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {-1, -1};
    QByteArray once;
    if (repeat > 0) f.write(CFloor::cachePragma() + ";\n");  // the program's page cache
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

// One window against its floors and the command-line program.
struct Anchored {
    Times window, floor, kept, cli;
    double toFloor() const { return window.ms() / floor.ms(); }
    double toKept() const { return window.ms() / kept.ms(); }
    double toCli() const { return window.ms() / cli.ms(); }
    double cpuToFloor() const { return window.cpuMs() / floor.cpuMs(); }
    double cpuToKept() const { return window.cpuMs() / kept.cpuMs(); }
    // The times, the ratios, and the goal, judged against the kept floor (the window
    // keeps its statements too).
    bool print(const char* name, const QString& what, double goal) const {
        const bool met = toKept() <= goal;
        std::printf("%-30s %s\n  window %.2f ms (CPU %.2f), C floor kept %.2f ms (CPU %.2f), C floor prepared each "
                    "time %.2f ms (CPU %.2f), sqlite3 %.2f ms (CPU %.2f)\n"
                    "  ratio: %.2fx the kept floor (CPU %.2fx), %.2fx the floor prepared each time (CPU %.2fx), "
                    "%.2fx sqlite3; goal <= %.1fx the kept floor: %s\n",
                    name, qPrintable(what), window.ms(), window.cpuMs(), kept.ms(), kept.cpuMs(), floor.ms(),
                    floor.cpuMs(), cli.ms(), cli.cpuMs(), toKept(), cpuToKept(), toFloor(), cpuToFloor(), toCli(), goal,
                    met ? "met" : "MISSED");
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
    const QVector<Traced> traced = trace.traced();
    if (sent) *sent = statements;
    // Warm, the kept statements prepared once; both ways give the same rows.
    const long long rows = floor.run(statements);
    if (floor.runKept(traced) != rows) {
        std::fprintf(stderr, "the kept floor's rows differ from the statements' %lld\n", rows);
        std::exit(2);
    }
    Anchored a;
    for (int r = 0; r < rounds; ++r) {
        Time w = timed([&] {
            for (int i = 0; i < repeat; ++i) window();
        });
        Time f = timed([&] {
            for (int i = 0; i < repeat; ++i) floor.run(statements);
        });
        Time k = timed([&] {
            for (int i = 0; i < repeat; ++i) floor.runKept(traced);
        });
        Time c = cliTime(dbFile, statements, repeat);
        for (Time* t : {&w, &f, &k, &c}) {
            t->wall /= repeat;
            t->cpu /= repeat;
        }
        a.window.add(w);
        a.floor.add(f);
        a.kept.add(k);
        a.cli.add(c);
    }
    return a;
}

}  // namespace bench
