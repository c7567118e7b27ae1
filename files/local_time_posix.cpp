/*
 * Backs ToLocalTime on POSIX with localtime_r, which fills the caller's tm.
 */
#include "files/local_time.h"

bool ToLocalTime(std::time_t clock, std::tm& local) {
    return localtime_r(&clock, &local) != nullptr;
}
