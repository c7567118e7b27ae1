#pragma once

#include <time.h>

#include <cstdlib>
#include <optional>
#include <string>

// Whether the C library turns the last second of the year 9999 into local time. Windows' ends
// with the year 3000, so that there a later moment names no log, as a moment before 1970 does.
#ifdef _WIN32
inline constexpr bool kLocalTimeReachesYear9999 = false;
#else
inline constexpr bool kLocalTimeReachesYear9999 = true;
#endif

// Pins the process's time zone for one test and puts the previous one back afterwards, so
// that local-time results do not depend on the machine the tests run on.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) {
            previous_ = previous;
        }
        Use(zone);
    }
    ~ScopedTimeZone() { Set(previous_ ? previous_->c_str() : nullptr); }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    static void Use(const char* zone) { Set(zone); }

  private:
    // Sets TZ (removes it for nullptr) and has the C library read it again.
    static void Set(const char* zone) {
#ifdef _WIN32
        // An empty value removes the variable.
        _putenv_s("TZ", zone != nullptr ? zone : "");
        _tzset();
#else
        if (zone != nullptr) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
#endif
    }

    std::optional<std::string> previous_;
};
