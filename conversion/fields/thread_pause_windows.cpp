#include <windows.h>

#include <timeapi.h>

#include "conversion/fields/thread_pause.h"

void PauseThread(std::chrono::milliseconds length) {
    using std::chrono::steady_clock;
    const steady_clock::time_point deadline = steady_clock::now() + length;
    // Windows wakes a sleeping thread only at its timer's tick, every 15.6 ms unless a program
    // asks for a finer one: 100 ms would last up to 109. The finer tick costs power, so it is
    // asked for only while the pause lasts.
    const bool finerTick = timeBeginPeriod(1) == TIMERR_NOERROR;
    // Sleep may wake a tick early; the steady clock decides when the pause is over.
    for (steady_clock::time_point now = steady_clock::now(); now < deadline;
         now = steady_clock::now()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        Sleep(static_cast<DWORD>(left.count()));
    }
    if (finerTick) {
        timeEndPeriod(1);
    }
}
