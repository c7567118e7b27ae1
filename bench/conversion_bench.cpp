// Times one conversion inside the program: from the dispatch of the Return key in
// originalSizeField to modelSizeField being shown again with its new text, less the deliberate
// pause. The calculator is built by OpenCalculator as at start, in the current directory.
//
// Usage: conversion_bench CONVERSIONS. Writes a Markdown section to stdout.
#include <time.h>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/calculator.h"
#include "app/dispatch.h"
#include "app/start_up.h"
#include "bench/notice.h"
#include "conversion/fields/number_fields.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// This thread's time on a CPU: the sleep adds nothing to it, and neither does the time the
// thread waits while other processes have the core.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Notes when a field is shown: QWidget::show() sends the event before it returns.
class ShowStamp : public QObject {
  public:
    explicit ShowStamp(QObject* owner) : QObject(owner) {}
    Clock::time_point shownAt{};
    double cpuShownMs = 0;
    bool shown = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            shownAt = Clock::now();
            cpuShownMs = ThreadCpuMs();
            shown = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

struct Conversion {
    const char* input;
    const char* expected;
};

// The sizes typed in turn, each with the model size that 1 : 87 gives, so that a conversion
// that did not run is caught rather than timed.
const Conversion kConversions[] = {
    {"250", "2,87"},
    {"870", "10,00"},
    {"1.234,5", "0,01"},
    {"-250", "2,87"},
    {"123456789", "1419043,62"},
    {"2,87", "0,03"},
};

struct Samples {
    std::vector<double> toShownMs;     // key dispatch to the field shown, less the pause
    std::vector<double> toDoneMs;      // key dispatch to the operation's end (log row included)
    std::vector<double> cpuToShownMs;  // the thread's CPU time from key dispatch to shown
};

Samples Convert(Calculator& calculator, ShowStamp& stamp, int count) {
    QLineEdit& input = *calculator.window->originalSizeField;
    QLineEdit& output = *calculator.window->modelSizeField;
    const double pauseMs = Milliseconds(kFieldBlink);
    Samples samples;
    for (int i = 0; i < count; ++i) {
        const Conversion& c = kConversions[static_cast<std::size_t>(i) % std::size(kConversions)];
        WriteFieldText(input, c.input);
        input.setFocus(Qt::OtherFocusReason);
        stamp.shown = false;
        const double cpuPressedMs = ThreadCpuMs();
        const Clock::time_point pressed = Clock::now();
        QTest::keyPress(&input, Qt::Key_Return);
        const Clock::time_point done = Clock::now();
        QTest::keyRelease(&input, Qt::Key_Return);
        if (!stamp.shown || FieldText(output) != c.expected) {
            std::fprintf(stderr, "conversion_bench: \"%s\" gave \"%s\", not \"%s\"\n", c.input,
                         FieldText(output).c_str(), c.expected);
            std::exit(1);
        }
        samples.toShownMs.push_back(Milliseconds(stamp.shownAt - pressed) - pauseMs);
        samples.toDoneMs.push_back(Milliseconds(done - pressed) - pauseMs);
        samples.cpuToShownMs.push_back(stamp.cpuShownMs - cpuPressedMs);
        // What the event loop does after a conversion (painting the new texts) is not part of
        // it, but it must not pile up behind the next one.
        QCoreApplication::processEvents();
    }
    return samples;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Max(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

void PrintRows(const char* label, const Samples& s) {
    std::printf("| %s | %zu | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f |\n", label,
                s.toShownMs.size(), Median(s.toShownMs), Max(s.toShownMs), Median(s.toDoneMs),
                Max(s.toDoneMs), Median(s.cpuToShownMs), Max(s.cpuToShownMs));
}

// The pause itself, for the reader who wants to know how much of the remainder is the
// system's timer rather than the program.
std::vector<double> PauseOvershootMs(int count) {
    std::vector<double> overshoot;
    for (int i = 0; i < count; ++i) {
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(kFieldBlink);
        overshoot.push_back(Milliseconds(Clock::now() - start - kFieldBlink));
    }
    return overshoot;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100;
    QApplication application(argc, argv);
    Calculator calculator;
    OpenCalculator(calculator);
    MainWindow& window = *calculator.window;
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        std::fprintf(stderr, "conversion_bench: the window did not become active\n");
        return 1;
    }
    auto* stamp = new ShowStamp(&window);
    window.modelSizeField->installEventFilter(stamp);

    // The first conversion after start is reported on its own: it meets every lazy set-up.
    const Samples first = Convert(calculator, *stamp, 1);
    const Samples withoutLog = Convert(calculator, *stamp, count);
    DismissNoticeWhenShown();
    ToggleLog(calculator);
    if (!IsLogging(calculator.log)) {
        std::fprintf(stderr, "conversion_bench: no log could be started\n");
        return 1;
    }
    const Samples withLog = Convert(calculator, *stamp, count);
    ToggleLog(calculator);
    const std::vector<double> overshoot = PauseOvershootMs(50);

    std::printf("Platform: %s. Each time is less the pause of %lld ms (kFieldBlink).\n\n",
                qPrintable(QGuiApplication::platformName()),
                static_cast<long long>(kFieldBlink.count()));
    std::printf(
        "| conversions | count | to field shown: median ms | max ms "
        "| to operation's end: median ms | max ms | CPU to field shown: median ms | max ms |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    PrintRows("first after start, no log", first);
    PrintRows("no log open", withoutLog);
    PrintRows("log open", withLog);
    const double median = std::max(Median(withoutLog.toShownMs), Median(withLog.toShownMs));
    const double max = std::max(Max(withoutLog.toShownMs), Max(withLog.toShownMs));
    std::printf(
        "\nThe pause alone, `sleep_for(kFieldBlink)` measured 50 times: it overruns by "
        "%.3f ms at the median and %.3f ms at most; that overrun is counted above as "
        "work.\n\n",
        Median(overshoot), Max(overshoot));
    std::printf("- work beyond the pause, median: **%.3f ms** (target under 2 ms: %s)\n", median,
                median < 2 ? "met" : "missed");
    std::printf("- work beyond the pause, maximum: **%.3f ms** (target under 10 ms: %s)\n", max,
                max < 10 ? "met" : "missed");
    calculator.window.reset();
    return 0;
}
