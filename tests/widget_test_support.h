#pragma once

#include <QLineEdit>
#include <QWidget>
#include <chrono>
#include <string>
#include <vector>

#include "conversion/number_fields.h"

// A fresh temporary folder that is the current directory for the lifetime of the object, since
// the program reads and writes its files relative to it.
class ScopedWorkingDirectory {
  public:
    ScopedWorkingDirectory();
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

    const std::string& path() const { return path_; }
    // Copies the program's twelve pictures into Assets/ here.
    void CopyPictures() const;

  private:
    std::string previous_;
    std::string path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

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
