// Export of a large text grid to .xlsx: the list screens' grid export itself (a filled
// grid through ExportGridToExcel), the spreadsheet writer driven the same way (title row
// in 14 points, frozen below it, column A left-aligned, columns fitted, wrap off; once
// top to bottom, once with the title row after the rows and column A aligned cell by
// cell, as the exports that revisit cells fill it), side
// by side with bare libxlsxwriter programs writing the same cells with the same formats. Each run is a child process,
// so that its peak memory (VmHWM) is its own; each is run a few times, interleaved, and the fastest time kept.
//
//   bench_export [rows] [columns] [runs] [big rows]   (default 100000 x 12, 3 runs, 1000000)
//   bench_export 1 [columns] 1 [big rows] grid|enquiry|bare     (one big run alone, for a profiler)
//   bench_export [rows] [columns] 1 0 writer|revisiting|bare-rows (one writer run, or bare
//                                                   constant memory, alone)
//
// Then the big runs: a grid filled from a result of [big rows] rows (as the enquiries
// fill theirs), through the grid export and the enquiry export, against bare
// libxlsxwriter in constant-memory mode writing the same cells. Targets: peak memory
// above the filled grid under 50 MB, time within 1.15x of the bare program.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <QApplication>
#include <QFile>

#include "BenchKit.h"
#include "platform/Db.h"
#include "platform/Prompt.h"
#include "platform/ResultStore.h"
#include "platform/SpreadsheetXlsx.h"
#include "platform/StartUp.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridExport.h"
#include "shell/shapes/Enquiry.h"

using shell::FlexGrid;

namespace {

int g_rows = 100000;  // data rows, under one title row
int g_cols = 12;
int g_runs = 3;
int g_bigRows = 1000000;

// The text of grid cell (r, c), r = 0 for the title row, as UTF-8; returns its length.
int cellText(int r, int c, char* buf, size_t size) {
    if (r == 0) return std::snprintf(buf, size, c == 1 ? "工号 %d" : "Column %d", c);
    switch (c % 6) {
    case 1: return std::snprintf(buf, size, "*E%07d*", r);  // the bar-code key
    case 2: return std::snprintf(buf, size, "员工%05d", (r * 7) % 100000);
    case 3:
        return std::snprintf(buf, size, "2023/%02d/%02d %02d:%02d:%02d", r % 12 + 1, r % 28 + 1, r % 24, (r * 7) % 60,
                             (r * 13) % 60);
    case 4: return std::snprintf(buf, size, "Dept %03d Line %c", r % 250, 'A' + r % 6);
    case 5: return std::snprintf(buf, size, "%d", (r * 37) % 100000);
    default: return std::snprintf(buf, size, "LOT%09d-%02d", r * 3, c);
    }
}

void throughWriter(const QString& path) {
    spreadsheet::XlsxSpreadsheetWriter w;
    using spreadsheet::Range;
    const int lastRow = g_rows + 1;
    w.setFontSize(Range(1, 1, 1, g_cols), 14);
    w.freezePanes(2, 1);
    char buf[64];
    for (int r = 0; r <= g_rows; ++r)
        for (int c = 1; c <= g_cols; ++c) {
            const int n = cellText(r, c, buf, sizeof buf);
            w.setText(r + 1, c, QString::fromUtf8(buf, n));
        }
    w.setHorizontalAlignment(Range(1, 1, lastRow, 1), spreadsheet::HAlign::Left);
    w.autofitColumns(Range(1, 1, lastRow, g_cols));
    w.setWrapText(w.usedRange(), false);
    w.saveAs(path);
}

// The same workbook filled as the reports and lists that revisit cells fill theirs: the
// title row after the rows, column A aligned cell by cell as each row is written.
void throughWriterRevisiting(const QString& path) {
    spreadsheet::XlsxSpreadsheetWriter w;
    using spreadsheet::Range;
    const int lastRow = g_rows + 1;
    w.freezePanes(2, 1);
    char buf[64];
    for (int r = 1; r <= g_rows; ++r) {
        for (int c = 1; c <= g_cols; ++c) {
            const int n = cellText(r, c, buf, sizeof buf);
            w.setText(r + 1, c, QString::fromUtf8(buf, n));
        }
        w.setHorizontalAlignment(Range::cell(r + 1, 1), spreadsheet::HAlign::Left);
    }
    for (int c = 1; c <= g_cols; ++c) {
        const int n = cellText(0, c, buf, sizeof buf);
        w.setText(1, c, QString::fromUtf8(buf, n));
    }
    w.setHorizontalAlignment(Range::cell(1, 1), spreadsheet::HAlign::Left);
    w.setFontSize(Range(1, 1, 1, g_cols), 14);
    w.autofitColumns(Range(1, 1, lastRow, g_cols));
    w.setWrapText(w.usedRange(), false);
    w.saveAs(path);
}

// Set by a job that prepares its input first: the clock and the peak memory then count
// from this point.
std::chrono::steady_clock::time_point g_t0;
double g_cpu0 = 0;
long g_baseKb = 0;
long vmHwmKb();

// CPU seconds of this process so far, user and system.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The clock, the CPU time and the peak memory count from here.
void startMeasuring() {
    g_baseKb = vmHwmKb();
    g_cpu0 = cpuSeconds();
    g_t0 = std::chrono::steady_clock::now();
}

// Answers the export's confirmation and keeps the workbook it would open.
class BenchPrompt : public ui::Prompt {
public:
    explicit BenchPrompt(QString keep) : keep_(std::move(keep)) {}
    ui::Answer message(const QString&, ui::Buttons b, ui::Icon, const QString&) override {
        return b == ui::Buttons::YesNo ? ui::Answer::Yes : ui::Answer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString& d, bool) override { return d; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool openDocument(const QString& path, bool) override {
        QFile::remove(keep_);
        return QFile::rename(path, keep_);
    }
    bool startProgram(const QString&, const QStringList&) override { return true; }
    void setBusy(bool) override {}

private:
    QString keep_;
};

void throughGridExport(const QString& path) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char arg0[] = "bench_export";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    BenchPrompt prompt(path);
    ui::setPrompt(&prompt);
    FlexGrid grid;
    grid.setCols(g_cols + 1);  // column 0 is not exported
    grid.setRows(g_rows + 1);
    char buf[64];
    for (int r = 0; r <= g_rows; ++r)
        for (int c = 1; c <= g_cols; ++c) {
            const int n = cellText(r, c, buf, sizeof buf);
            grid.setTextMatrix(r, c, QString::fromUtf8(buf, n));
        }
    startMeasuring();
    shell::ExportChoices choices =
        shell::ExportChoices::list(shell::ExportChoices::EmptyGrid::Announce, "Confirm to export?", 14, false);
    shell::ExportGridToExcel(&grid, choices);
    ui::setPrompt(nullptr);
    if (!QFile::exists(path)) std::exit(2);
}

void bare(const QString& path, bool constantMemory) {
    lxw_workbook_options options{};
    options.constant_memory = constantMemory;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* title = workbook_add_format(wb);
    format_set_font_size(title, 14);
    lxw_format* titleLeft = workbook_add_format(wb);
    format_set_font_size(titleLeft, 14);
    format_set_align(titleLeft, LXW_ALIGN_LEFT);
    lxw_format* left = workbook_add_format(wb);
    format_set_align(left, LXW_ALIGN_LEFT);
    worksheet_freeze_panes(ws, 1, 0);
    char buf[64];
    for (int r = 0; r <= g_rows; ++r)
        for (int c = 1; c <= g_cols; ++c) {
            cellText(r, c, buf, sizeof buf);
            lxw_format* f = r == 0 ? (c == 1 ? titleLeft : title) : (c == 1 ? left : nullptr);
            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c - 1), buf, f);
        }
    if (workbook_close(wb) != LXW_NO_ERROR) std::exit(2);
}

// A grid as the enquiries fill theirs: the titles in row 0, the rows of a result read in
// place (numbers as numbers).
void fillFromResult(FlexGrid& grid, int rows) {
    QStringList names;
    for (int c = 1; c <= g_cols; ++c) names << QStringLiteral("f%1").arg(c);
    auto store = std::make_shared<db::Recordset::Store>(names);
    char buf[64];
    for (int r = 1; r <= rows; ++r) {
        store->beginRow();
        for (int c = 1; c <= g_cols; ++c) {
            if (c % 6 == 5) {
                store->addInt64((r * 37) % 100000);
            } else {
                const int n = cellText(r, c, buf, sizeof buf);
                store->addText(buf, size_t(n));
            }
        }
        store->endRow();
    }
    grid.setCols(g_cols + 1);  // column 0 is not exported
    grid.setRows(1);
    for (int c = 1; c <= g_cols; ++c) {
        const int n = cellText(0, c, buf, sizeof buf);
        grid.setTextMatrix(0, c, QString::fromUtf8(buf, n));
    }
    grid.setData(db::Recordset(std::shared_ptr<const db::Recordset::Store>(std::move(store))), 1);
}

void throughResultExport(const QString& path, bool enquiry) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char arg0[] = "bench_export";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    BenchPrompt prompt(path);
    ui::setPrompt(&prompt);
    FlexGrid grid;
    fillFromResult(grid, g_bigRows);
    startMeasuring();
    if (enquiry) {
        shell::ExportEnquiryGrid(
            &grid, shell::EnquiryExport{{{1, QStringLiteral("WIP info")}, {2, QStringLiteral("L000000001")}}});
    } else {
        shell::ExportGridToExcel(&grid, shell::ExportChoices::list(shell::ExportChoices::EmptyGrid::Announce,
                                                                   "Confirm to export?", 14, false));
    }
    ui::setPrompt(nullptr);
    if (!QFile::exists(path)) std::exit(2);
}

// Bare libxlsxwriter in constant-memory mode, the cells of the big runs: texts, and the
// numbers as numbers.
void bareBig(const QString& path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* title = workbook_add_format(wb);
    format_set_font_size(title, 14);
    lxw_format* titleLeft = workbook_add_format(wb);
    format_set_font_size(titleLeft, 14);
    format_set_align(titleLeft, LXW_ALIGN_LEFT);
    lxw_format* left = workbook_add_format(wb);
    format_set_align(left, LXW_ALIGN_LEFT);
    worksheet_freeze_panes(ws, 1, 0);
    char buf[64];
    for (int r = 0; r <= g_bigRows; ++r)
        for (int c = 1; c <= g_cols; ++c) {
            lxw_format* f = r == 0 ? (c == 1 ? titleLeft : title) : (c == 1 ? left : nullptr);
            if (r > 0 && c % 6 == 5) {
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c - 1), (r * 37) % 100000, f);
            } else {
                cellText(r, c, buf, sizeof buf);
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c - 1), buf, f);
            }
        }
    if (workbook_close(wb) != LXW_NO_ERROR) std::exit(2);
}

long vmHwmKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
    std::fclose(f);
    return kb;
}

struct Result {
    double seconds = -1;
    double cpu = -1;   // CPU seconds (user + system) of the same stretch
    long peakKb = -1;  // peak memory of the run, above what its input took
    long long bytes = -1;
};

Result runChild(const std::function<void()>& job, const QString& path) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        g_t0 = std::chrono::steady_clock::now();
        g_cpu0 = cpuSeconds();
        g_baseKb = 0;
        job();
        Result r;
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_t0).count();
        r.cpu = cpuSeconds() - g_cpu0;
        r.peakKb = vmHwmKb() - g_baseKb;
        if (write(fds[1], &r, sizeof r) != sizeof r) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Result r;
    const bool got = read(fds[0], &r, sizeof r) == sizeof r;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    r.bytes = QFileInfo(path).size();
    QFile::remove(path);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    startup::prepareProcess();  // as the program starts
    if (bench::tiny()) {
        g_rows = 200;
        g_runs = 1;
        g_bigRows = 2000;
    }
    if (argc > 1) g_rows = std::max(1, std::atoi(argv[1]));
    if (argc > 2) g_cols = std::max(1, std::atoi(argv[2]));
    if (argc > 3) g_runs = std::max(1, std::atoi(argv[3]));
    if (argc > 4) g_bigRows = std::max(0, std::atoi(argv[4]));
    const QString dir = QDir::tempPath();
    if (argc > 5) {
        // One big run alone, in this process, for a profiler.
        const QString job = QString::fromLatin1(argv[5]);
        const QString path = dir + "/bench_export_one.xlsx";
        g_t0 = std::chrono::steady_clock::now();
        g_cpu0 = cpuSeconds();
        if (job == "grid" || job == "enquiry") throughResultExport(path, job == "enquiry");
        else if (job == "bare") bareBig(path);
        else if (job == "writer") throughWriter(path);
        else if (job == "revisiting") throughWriterRevisiting(path);
        else if (job == "bare-rows") bare(path, true);
        else return 2;
        std::printf("%s: %.3f s, CPU %.3f s, peak %.1f MB, kept as %s\n", argv[5],
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - g_t0).count(),
                    cpuSeconds() - g_cpu0, double(vmHwmKb()) / 1024.0, qPrintable(path));
        return 0;
    }
    const QString pw = dir + "/bench_export_writer.xlsx";
    const QString pb = dir + "/bench_export_bare.xlsx";
    const QString pc = dir + "/bench_export_bare_cm.xlsx";
    const QString pg = dir + "/bench_export_grid.xlsx";

    std::printf("export of %d rows x %d columns of text (plus a title row), best of %d runs\n\n", g_rows, g_cols,
                g_runs);
    Result g, w, v, b, c;
    bool failed = false;
    auto keep = [&](Result& best, const Result& r) {
        if (r.seconds < 0) {
            failed = true;
            return;
        }
        const long peak = std::max(best.peakKb, r.peakKb);
        const double cpu = best.cpu < 0 ? r.cpu : std::min(best.cpu, r.cpu);
        if (best.seconds < 0 || r.seconds < best.seconds) best = r;
        best.peakKb = peak;
        best.cpu = cpu;
    };
    for (int i = 0; i < g_runs; ++i) {
        keep(g, runChild([&] { throughGridExport(pg); }, pg));
        keep(w, runChild([&] { throughWriter(pw); }, pw));
        keep(v, runChild([&] { throughWriterRevisiting(pw); }, pw));
        keep(b, runChild([&] { bare(pb, false); }, pb));
        keep(c, runChild([&] { bare(pc, true); }, pc));
    }

    std::printf("%-40s %9s %9s %10s %10s\n", "", "seconds", "CPU s", "peak MB", "file MB");
    auto line = [](const char* name, const Result& r) {
        std::printf("%-40s %9.3f %9.3f %10.1f %10.1f\n", name, r.seconds, r.cpu, r.peakKb / 1024.0,
                    r.bytes / 1048576.0);
    };
    line("grid export (grid already filled)", g);
    line("spreadsheet writer", w);
    line("writer, title after the rows", v);
    line("bare libxlsxwriter", b);
    line("bare libxlsxwriter, constant memory", c);
    if (failed) {
        std::printf("a run failed\n");
        return 1;
    }
    const double best = std::min(b.seconds, c.seconds);
    const double bestCpu = std::min(b.cpu, c.cpu);
    const double gridRatio = g.seconds / best;
    // The CPU ratios next to the wall-time ones: on a loaded machine the wall times
    // spread, the CPU times much less.
    std::printf("\n%-31s %6s %6s\n", "", "wall", "CPU");
    std::printf("grid export / faster bare:     %5.2fx %5.2fx\n", gridRatio, g.cpu / bestCpu);
    std::printf("writer / bare:                 %5.2fx %5.2fx\n", w.seconds / b.seconds, w.cpu / b.cpu);
    std::printf("writer / bare constant memory: %5.2fx %5.2fx\n", w.seconds / c.seconds, w.cpu / c.cpu);
    std::printf("writer, title after / faster:  %5.2fx %5.2fx\n", v.seconds / best, v.cpu / bestCpu);
    for (const auto& [name, r] : {std::pair<const char*, Result>{"writer", w}, {"writer, title after the rows", v}}) {
        const double wall = r.seconds / best;
        std::printf("%s: within 1.3x of the faster bare run (%.2fx; CPU %.2fx) %s; under 50 MB peak (%.1f MB) %s\n",
                    name, wall, r.cpu / bestCpu, wall <= 1.3 ? "met" : "MISSED", r.peakKb / 1024.0,
                    r.peakKb < 50 * 1024 ? "met" : "MISSED");
    }
    std::printf("grid export: within 1.3x (%.2fx) %s; under 50 MB above the filled grid (%.1f MB) %s\n", gridRatio,
                gridRatio <= 1.3 ? "met" : "MISSED", g.peakKb / 1024.0, g.peakKb < 50 * 1024 ? "met" : "MISSED");
    if (g_bigRows == 0) return 0;

    // The big runs.
    const QString pq = dir + "/bench_export_enquiry.xlsx";
    const QString pbc = dir + "/bench_export_big_bare_cm.xlsx";
    std::printf("\nexport of a grid filled from a result: %d rows x %d columns (plus a title row), best of %d runs\n\n",
                g_bigRows, g_cols, g_runs);
    Result ge, eq, bc;
    for (int i = 0; i < g_runs; ++i) {
        keep(ge, runChild([&] { throughResultExport(pg, false); }, pg));
        keep(eq, runChild([&] { throughResultExport(pq, true); }, pq));
        keep(bc, runChild([&] { bareBig(pbc); }, pbc));
    }
    std::printf("%-40s %9s %9s %10s %10s\n", "", "seconds", "CPU s", "peak MB", "file MB");
    line("grid export (above the filled grid)", ge);
    line("enquiry export (above the filled grid)", eq);
    line("bare libxlsxwriter, constant memory", bc);
    if (failed) {
        std::printf("a run failed\n");
        return 1;
    }
    bool ok = true;
    for (const auto& [name, r] : {std::pair<const char*, Result>{"grid export", ge}, {"enquiry export", eq}}) {
        const double ratio = r.seconds / bc.seconds;
        const double cpuRatio = r.cpu / bc.cpu;
        const bool met = ratio <= 1.15 && r.peakKb < 50 * 1024;
        std::printf("%s: within 1.15x of bare constant memory (%.2fx; CPU %.2fx%s), under 50 MB above the "
                    "filled grid (%.1f MB): %s\n",
                    name, ratio, cpuRatio, cpuRatio <= 1.15 ? ", within" : ", beyond", r.peakKb / 1024.0,
                    met ? "met" : "MISSED");
        ok = ok && met;
    }
    return bench::verdict(ok);
}
