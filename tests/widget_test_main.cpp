#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>

#include "conversion/fields/number_fields.h"

// Widget tests run on Qt's offscreen platform: real widgets and an in-process clipboard,
// no display needed.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // The blink's pause would only make the tests sleep: here it takes no time. The tests of the
    // blink itself record the pauses instead, and the end-to-end test sees the real one.
    SetFieldPauseForTesting([](const QLineEdit&, std::chrono::milliseconds) {});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
