#include "conversion/fields/thread_pause.h"

#include <thread>

void PauseThread(std::chrono::milliseconds length) {
    // The C++ library resumes a sleep that a signal cuts short with the time still to go.
    std::this_thread::sleep_for(length);
}
