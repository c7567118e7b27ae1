// Runs one SaveSettings, one log row and the row's sync to the disk, each between two marker
// calls that strace shows as access("vantrelo-bench: begin ...") and access("vantrelo-bench:
// end ..."), so that the system calls of exactly that operation can be cut out of the trace.
// With "--rows N" it instead times N rows, each written and then made durable, and prints the
// median and the 90th percentile of both steps as Markdown. Runs in the current directory,
// which needs an Assets folder.
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/notice.h"
#include "files/calculation_log.h"
#include "files/settings_file.h"

namespace {

void Mark(const char* edge, const char* operation) {
    const std::string marker = std::string("vantrelo-bench: ") + edge + " " + operation;
    // The name never exists; the call is there only to be seen in the trace.
    ::access(marker.c_str(), F_OK);
}

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

void PrintSpread(const char* step, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("| %s | %.1f µs | %.1f µs |\n", step, times[times.size() / 2],
                times[times.size() * 9 / 10]);
}

int TimeRows(QWidget& window, int rows) {
    CalculationLog log;
    DismissNoticeWhenShown();
    StartLogging(log, &window);
    ScaleState state;
    state.originalSize = 250.0f;
    state.modelSize = 2.87f;
    std::vector<double> written;
    std::vector<double> durable;
    for (int row = 0; row < rows && IsLogging(log); ++row) {
        const Clock::time_point start = Clock::now();
        AppendLogRow(log, state);
        const Clock::time_point afterWrite = Clock::now();
        MakeLogDurable(log);
        written.push_back(Microseconds(afterWrite - start));
        durable.push_back(Microseconds(Clock::now() - afterWrite));
    }
    if (!IsLogging(log) || written.empty()) {
        return 1;
    }
    StopLogging(log);
    std::printf("| Step of one log row (%d rows) | Median | 90th percentile |\n", rows);
    std::printf("|---|---|---|\n");
    PrintSpread("write(2) of the row (`AppendLogRow`)", written);
    PrintSpread("fdatasync(2) of the row (`MakeLogDurable`)", durable);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QWidget window;
    NumberFields fields{new QLineEdit(QStringLiteral("1,0"), &window),
                        new QLineEdit(QStringLiteral("87,0"), &window),
                        new QLineEdit(QStringLiteral("250,00"), &window),
                        new QLineEdit(QStringLiteral("2,87"), &window)};
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("--rows")) {
        return TimeRows(window, arguments[2].toInt());
    }
    ScaleState state;
    LoadSettings(state);

    Mark("begin", "SaveSettings");
    SaveSettings(state, fields);
    Mark("end", "SaveSettings");

    CalculationLog log;
    DismissNoticeWhenShown();
    StartLogging(log, &window);
    state.originalSize = 250.0f;
    state.modelSize = 2.87f;
    Mark("begin", "AppendLogRow");
    AppendLogRow(log, state);
    Mark("end", "AppendLogRow");
    Mark("begin", "MakeLogDurable");
    MakeLogDurable(log);
    Mark("end", "MakeLogDurable");
    StopLogging(log);
    return IsLogging(log) ? 1 : 0;
}
