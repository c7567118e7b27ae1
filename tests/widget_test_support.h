#pragma once

#include <QLineEdit>
#include <QWidget>
#include <chrono>
#include <string>
#include <vector>

#include "conversion/fields/number_fields.h"
#include "file_test_support.h"

// Chooses Qt's offscreen platform with the screen that `configFile` describes, before the
// application starts, unless the environment chooses another platform (the end-to-end run's): a
// plain "offscreen", as the package build sets it for every test, gets the screen too. Returns
// whether the offscreen screen is in use.
bool UseOffscreenScreen(const char* configFile);

// Four real number fields in a window of their own, as the main window holds them.
struct FieldsFixture {
    FieldsFixture();
    void SetTexts(const char* originalScale, const char* modelScale, const char* originalSize,
                  const char* modelSize);

    QWidget window;
    NumberFields fields;
};

std::string Text(const QLineEdit* field);

// The four fields' texts, in reading order.
std::vector<std::string> FieldTexts(const NumberFields& fields);

// Records every blink's pause instead of sleeping through it while the object lives, and puts
// the pause that was in place back at its end.
class RecordedFieldPauses {
  public:
    struct Pause {
        const QLineEdit* field;
        std::chrono::milliseconds length;
        std::vector<bool> visibleInReadingOrder;  // the four fields, seen from within the pause
    };

    explicit RecordedFieldPauses(const NumberFields& fields);
    ~RecordedFieldPauses();
    RecordedFieldPauses(const RecordedFieldPauses&) = delete;
    RecordedFieldPauses& operator=(const RecordedFieldPauses&) = delete;

    std::vector<Pause> pauses;

  private:
    FieldPause previous_;
};
