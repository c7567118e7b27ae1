#pragma once

#include <QLineEdit>
#include <QWidget>
#include <string>
#include <vector>

#include "conversion/number_fields.h"
#include "file_test_support.h"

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
