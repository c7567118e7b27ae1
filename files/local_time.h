#pragma once
// The system's conversion of a clock reading to the local wall-clock time, which POSIX and
// Windows name and call differently. Thread-safe on both.

#include <ctime>

// Fills local with the local time of clock; false where the system cannot convert it (on
// Windows, for instance, a moment after the year 3000).
bool ToLocalTime(std::time_t clock, std::tm& local);
