#include "conversion/fields/thread_pause.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// A pause may last longer on a busy machine, never shorter: the blink must be seen. The lengths
// are below one of Windows' coarse ticks, across several, and the blink's own.
TEST(ThreadPause, LastsAtLeastItsLength) {
    for (const std::chrono::milliseconds length : {1ms, 16ms, 47ms, 100ms}) {
        SCOPED_TRACE(length.count());
        const auto start = std::chrono::steady_clock::now();
        PauseThread(length);
        EXPECT_GE(std::chrono::steady_clock::now() - start, length);
    }
}

}  // namespace
