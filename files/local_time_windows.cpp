#include "files/local_time.h"

// The same call as POSIX's localtime_r, with its arguments swapped and an error code for its
// result.
bool ToLocalTime(std::time_t clock, std::tm& local) {
    return localtime_s(&local, &clock) == 0;
}
