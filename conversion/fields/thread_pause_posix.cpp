#include "conversion/fields/thread_pause.h"

#include <thread>

void PauseThread(std::chrono::milliseconds length) {
    // A sleep that a signal cuts short is resumed until the deadline.
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + length);
}
