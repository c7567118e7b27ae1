#pragma once

#include <chrono>

// Blocks the calling thread for `length` by the steady clock: never less, and at most about a
// millisecond more, also on Windows, whose timer otherwise ticks only every 15.6 ms. Handles no
// events meanwhile.
void PauseThread(std::chrono::milliseconds length);
