// Runs once for each font DPI that desktops set for 100 to 200 % scaling: ctest starts it with
// QT_FONT_DPI at 96, 120, 144 and 192, which Qt reads when the application object is built. Its
// own main turns off screen scaling first, as the program does; with scaling on, Qt would turn a
// higher DPI into a scale factor instead and fonts would keep their size anyway.

#include "app/message_font.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QTest>
#include <vector>

#include "app/help_window.h"
#include "app/toolkit_settings.h"
#include "app_test_support.h"

namespace {

int ForcedDpi() {
    return qEnvironmentVariableIntValue("QT_FONT_DPI");
}

// The room a line edit gives its text: the style's contents rectangle less the text margins and
// the fixed 2 × 1 pixel margin that QLineEdit keeps inside it.
QRect TextArea(const QLineEdit& field) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
                         : 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    return contents.marginsRemoved(field.textMargins()).adjusted(2, 1, -2, -1);
}

// Whether the field shows the text whole, without scrolling it.
::testing::AssertionResult ShowsWhole(const QLineEdit& field, const QString& text) {
    const QFontMetrics metrics(field.font());
    const QRect area = TextArea(field);
    if (metrics.horizontalAdvance(text) <= area.width() && metrics.height() <= area.height()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << field.objectName().toStdString() << ": \"" << text.toStdString() << "\" needs "
           << metrics.horizontalAdvance(text) << " x " << metrics.height() << ", has "
           << area.width() << " x " << area.height();
}

// Whether the label shows its text whole, wrapped as the label wraps it.
::testing::AssertionResult ShowsWhole(const QLabel& label) {
    const QRect area = label.contentsRect();
    const int flags = int(label.alignment()) | (label.wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect needed = QFontMetrics(label.font()).boundingRect(area, flags, label.text());
    if (needed.width() <= area.width() && needed.height() <= area.height()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "\"" << label.text().toStdString() << "\" needs " << needed.width() << " x "
           << needed.height() << ", has " << area.width() << " x " << area.height();
}

bool HasMessageFont(const QWidget& widget) {
    const QFontInfo shown(widget.font());
    const QFont expected = MessageFont();
    return widget.font().family() == expected.family() && shown.pixelSize() == expected.pixelSize();
}

TEST(MessageFont, IsTheSystemsMessageFontAtItsSizeFor96Dpi) {
    const QFont system = QApplication::font("QMessageBoxLabel");
    const QFont font = MessageFont();
    EXPECT_EQ(font.family(), system.family());
    ASSERT_GT(system.pointSizeF(), 0.0) << "the system font is given in points here";
    EXPECT_EQ(font.pixelSize(), qRound(system.pointSizeF() * 96.0 / 72.0));
    EXPECT_EQ(QFontInfo(font).pixelSize(), font.pixelSize());
}

TEST(MessageFont, TheForcedDpiReachesQtAndWouldGrowAFontInPoints) {
    // The control for the checks below: the DPI is really in force, so the system font in points
    // is drawn larger than at 96 dpi, while the message font is not.
    const int dpi = ForcedDpi();
    if (dpi == 0) {
        GTEST_SKIP() << "QT_FONT_DPI is not set";
    }
    EXPECT_EQ(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()), dpi);
    const QFont system = QApplication::font("QMessageBoxLabel");
    EXPECT_EQ(QFontInfo(system).pixelSize(), qRound(system.pointSizeF() * dpi / 72.0));
    EXPECT_EQ(QFontInfo(MessageFont()).pixelSize(), qRound(system.pointSizeF() * 96.0 / 72.0));
}

TEST(MessageFont, MainWindowShowsItsLargestTextsWhole) {
    CalculatorFixture fixture;
    MainWindow& window = *fixture.window;
    for (QLabel* label : {window.originalLabel, window.modelLabel}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_TRUE(HasMessageFont(*label));
        EXPECT_TRUE(ShowsWhole(*label));
    }
    struct FieldText {
        QLineEdit* field;
        const char* text;
    };
    const FieldText largest[] = {
        {window.originalScaleField, "1000,0"}, {window.modelScaleField, "1000,0"},
        {window.ratioSeparator, " : "},        {window.originalSizeField, "12500,00"},
        {window.modelSizeField, "12500,00"},
    };
    for (const FieldText& row : largest) {
        SCOPED_TRACE(row.text);
        EXPECT_TRUE(HasMessageFont(*row.field));
        EXPECT_TRUE(ShowsWhole(*row.field, QString::fromLatin1(row.text)));
    }
}

TEST(MessageFont, HelpWindowShowsEveryHeadingAndCaptionWhole) {
    CalculatorFixture fixture;
    int captions = 0;
    WhenWindowShown("Hilfe", [&](QWidget& help) {
        for (QLabel* label : help.findChildren<QLabel*>()) {
            if (label->text().isEmpty()) {
                continue;  // a picture view
            }
            SCOPED_TRACE(label->text().toStdString());
            ++captions;
            EXPECT_TRUE(HasMessageFont(*label));
            EXPECT_TRUE(ShowsWhole(*label));
        }
        help.close();
    });
    QTest::mouseClick(fixture.window->helpButton, Qt::LeftButton);
    EXPECT_EQ(captions, 15);
}

TEST(MessageFont, TheNoticeShowsItsTextWhole) {
    CalculatorFixture fixture;
    bool seen = false;
    AnswerNextNotice([&](QMessageBox& notice) {
        auto* text = notice.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(text, nullptr);
        seen = true;
        EXPECT_TRUE(HasMessageFont(*text));
        EXPECT_TRUE(ShowsWhole(*text));
        EXPECT_TRUE(HasMessageFont(*notice.button(QMessageBox::Ok)));
    });
    QTest::mouseClick(fixture.window->logToggleButton, Qt::LeftButton);
    EXPECT_TRUE(seen);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TurnOffScreenScaling();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
