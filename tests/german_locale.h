#pragma once

#include <clocale>

// Switches to a German locale (decimal comma) for one test and back to "C" at the end, to show
// that the machine's locale leaks into no number text.
class GermanLocale {
  public:
    GermanLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                name_ = name;
                return;
            }
        }
    }
    ~GermanLocale() { std::setlocale(LC_ALL, "C"); }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    const char* name() const { return name_; }

  private:
    const char* name_ = nullptr;
};
