// Runs one SaveSettings, one log row and the row's sync to the disk, each between two marker
// calls that strace shows as access("vantrelo-bench: begin ...") and access("vantrelo-bench:
// end ..."), so that the system calls of exactly that operation can be cut out of the trace.
// With "--rows N" it instead times N rows, each written and then made durable, and prints the
// median and the 90th percentile of both steps as Markdown. Runs in the current directory,
// which needs an Assets folder.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/calculation_log.h"
#include "files/settings_file.h"

namespace {

void Mark(const char* edge, const char* operation) {
    const std::string marker = std::string("vantrelo-bench: ") + edge + " " + operation;
    // The name never exists; the call is there only to be seen in the trace.
    static_cast<void>(::access(marker.c_str(), F_OK));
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

// The notice is the window's; here its step does nothing, so no person is waited for.
void NoNotice(const std::string&) {}

int TimeRows(int rows) {
    CalculationLog log;
    StartLogging(log, NoNotice);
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
    if (argc == 3 && std::string(argv[1]) == "--rows") {
        return TimeRows(std::atoi(argv[2]));
    }
    ScaleState state;
    LoadSettings(state);
    // The ratio the fields of the window would show.
    state.originalScale = 1.0f;
    state.modelScale = 87.0f;

    Mark("begin", "SaveSettings");
    SaveSettings(state);
    Mark("end", "SaveSettings");

    CalculationLog log;
    StartLogging(log, NoNotice);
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
