#include "app/window_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The environment's value of a variable, or nothing when it is not set.
std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

void SetVariable(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

// Sets the three variables for one row and puts back what the test's environment held.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const std::optional<std::string>& platform,
                      const std::optional<std::string>& display,
                      const std::optional<std::string>& waylandDisplay)
        : platform_(Variable("QT_QPA_PLATFORM")),
          display_(Variable("DISPLAY")),
          waylandDisplay_(Variable("WAYLAND_DISPLAY")) {
        SetVariable("QT_QPA_PLATFORM", platform);
        SetVariable("DISPLAY", display);
        SetVariable("WAYLAND_DISPLAY", waylandDisplay);
    }
    ~ScopedEnvironment() {
        SetVariable("QT_QPA_PLATFORM", platform_);
        SetVariable("DISPLAY", display_);
        SetVariable("WAYLAND_DISPLAY", waylandDisplay_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    std::optional<std::string> platform_;
    std::optional<std::string> display_;
    std::optional<std::string> waylandDisplay_;
};

struct PlatformCase {
    const char* name;
    std::optional<std::string> platform;  // QT_QPA_PLATFORM before
    std::optional<std::string> display;
    std::optional<std::string> waylandDisplay;
    std::optional<std::string> chosen;  // QT_QPA_PLATFORM after
};

// The environment in, the platform Qt is told to try out: X wherever a display is named, Wayland
// behind it in a Wayland session, and the user's own choice untouched.
TEST(WindowPlatform, XComesFirstWhereADisplayIsNamed) {
    const std::nullopt_t unset = std::nullopt;
    // clang-format off
    const PlatformCase cases[] = {
        {"X session",                      unset,       ":0",  unset,       "xcb"},
        {"Wayland session with Xwayland",  unset,       ":0",  "wayland-0", "xcb;wayland"},
        {"Wayland session without X",      unset,       unset, "wayland-0", unset},
        {"no display at all",              unset,       unset, unset,       unset},
        {"empty display counts as none",   unset,       "",    "wayland-0", unset},
        {"empty choice counts as none",    "",          ":0",  unset,       "xcb"},
        {"the user's Wayland",             "wayland",   ":0",  "wayland-0", "wayland"},
        {"the user's offscreen",           "offscreen", ":0",  unset,       "offscreen"},
    };
    // clang-format on
    for (const PlatformCase& row : cases) {
        SCOPED_TRACE(row.name);
        const ScopedEnvironment environment(row.platform, row.display, row.waylandDisplay);
        PreferXWhereReachable();
        const std::optional<std::string> chosen = Variable("QT_QPA_PLATFORM");
        if (row.platform && row.platform->empty() && !row.chosen) {
            EXPECT_TRUE(!chosen || chosen->empty());
        } else {
            EXPECT_EQ(chosen, row.chosen);
        }
    }
}

}  // namespace
