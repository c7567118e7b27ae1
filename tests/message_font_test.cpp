// Runs once for each font DPI that desktops set for 100 to 200 % scaling: ctest starts it with
// QT_FONT_DPI at 96, 120, 144 and 192, which Qt reads when the application object is built, and
// once more with DejaVu Sans in place of Noto Sans as fontconfig's default. Its own main asks for
// whole scale factors first, as the program does: 125 and 150 % keep the factor 1 and grow only
// fonts in points, 200 % doubles everything. The end-to-end run starts it again under a real X
// server with each desktop's settings (tests/end_to_end/desktops.sh).

#include "app/message_font.h"

#include "app/font_fit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QTest>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "app/help_window.h"
#include "app/log_notice.h"
#include "app/main_window.h"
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

std::vector<FixedText> EveryTextOfTheWindows() {
    std::vector<FixedText> texts = MainWindowTexts();
    for (const std::vector<FixedText>& more : {HelpWindowTexts(), LogNoticeTexts()}) {
        texts.insert(texts.end(), more.begin(), more.end());
    }
    return texts;
}

bool HasMessageFont(const QWidget& widget) {
    const QFontInfo shown(widget.font());
    const QFont expected = MessageFont();
    return widget.font().family() == expected.family() && shown.pixelSize() == expected.pixelSize();
}

int PixelsAt96Dpi(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96.0 / 72.0);
}

TEST(MessageFont, IsTheDesktopsFontAtTheLargestSizeUpToItsOwnAtWhichEveryTextFits) {
    const QFont desktop = QApplication::font("QMessageBoxLabel");
    const QFont font = MessageFont();
    EXPECT_EQ(font.family(), desktop.family());
    EXPECT_EQ(QFontInfo(font).pixelSize(), font.pixelSize());
    const int desktopPixels = PixelsAt96Dpi(desktop);
    ASSERT_LE(font.pixelSize(), desktopPixels);
    const std::vector<FixedText> texts = EveryTextOfTheWindows();
    EXPECT_TRUE(FitsEveryText(font, texts));
    if (font.pixelSize() < desktopPixels) {
        QFont larger = font;
        larger.setPixelSize(font.pixelSize() + 1);
        EXPECT_FALSE(FitsEveryText(larger, texts)) << "a larger size would have fitted";
    }
    std::printf("desktop font %s, %d px at 96 dpi; message font %d px\n",
                QFontInfo(desktop).family().toStdString().c_str(), desktopPixels, font.pixelSize());
}

TEST(MessageFont, AWholeScaleFactorTakesTheDpiAndTheFontKeepsItsPixels) {
    const int dpi = ForcedDpi();
    if (dpi == 0) {
        GTEST_SKIP() << "QT_FONT_DPI is not set";
    }
    // 125 and 150 % keep the factor 1: the DPI reaches fonts in points, which grow, while the
    // message font in pixels does not. 200 % doubles every pixel and leaves 96 dpi to fonts.
    const int factor = dpi >= 192 ? 2 : 1;
    EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), factor);
    EXPECT_EQ(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()), dpi / factor);
    const QFont desktop = QApplication::font("QMessageBoxLabel");
    if (desktop.pixelSize() <= 0) {
        EXPECT_EQ(QFontInfo(desktop).pixelSize(),
                  qRound(desktop.pointSizeF() * dpi / factor / 72.0));
    }
    EXPECT_EQ(QFontInfo(MessageFont()).pixelSize(), MessageFont().pixelSize());
}

void ExpectMainWindowShowsItsLargestTextsWhole() {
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

void ExpectHelpWindowShowsEveryHeadingAndCaptionWhole() {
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

void ExpectTheNoticeShowsItsTextWhole() {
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

TEST(MessageFont, MainWindowShowsItsLargestTextsWhole) {
    ExpectMainWindowShowsItsLargestTextsWhole();
}

TEST(MessageFont, HelpWindowShowsEveryHeadingAndCaptionWhole) {
    ExpectHelpWindowShowsEveryHeadingAndCaptionWhole();
}

TEST(MessageFont, TheNoticeShowsItsTextWhole) {
    ExpectTheNoticeShowsItsTextWhole();
}

// The fonts that desktops give Qt as their message font, set here as a desktop theme sets them.
struct DesktopFont {
    const char* name;
    const char* family;
    double points;
    bool fitsAtItsOwnSize;
};

// clang-format off
const DesktopFont kDesktopFonts[] = {
    {"GNOME",                 "Cantarell",   11, false},
    {"Xfce",                  "Sans",        10, false},
    {"KDE",                   "Noto Sans",   10, false},
    {"Noto Sans at 9 points", "Noto Sans",   9,  false},
    {"DejaVu Sans, 9 points", "DejaVu Sans", 9,  true},
};
// clang-format on

class DesktopFontTest : public ::testing::TestWithParam<DesktopFont> {
  protected:
    void SetUp() override {
        saved_ = QApplication::font("QMessageBoxLabel");
        QFont font(QString::fromLatin1(GetParam().family));
        font.setPointSizeF(GetParam().points);
        QApplication::setFont(font, "QMessageBoxLabel");
    }
    void TearDown() override { QApplication::setFont(saved_, "QMessageBoxLabel"); }

  private:
    QFont saved_;
};

TEST_P(DesktopFontTest, EveryTextIsWholeInTheDesktopsFamily) {
    const QFont desktop = QApplication::font("QMessageBoxLabel");
    const QFont font = MessageFont();
    EXPECT_EQ(font.family(), desktop.family());
    const int desktopPixels = PixelsAt96Dpi(desktop);
    // Which fonts must shrink shows that the table holds the cases that need it.
    EXPECT_EQ(font.pixelSize() == desktopPixels, GetParam().fitsAtItsOwnSize)
        << font.pixelSize() << " px of " << desktopPixels;
    ExpectMainWindowShowsItsLargestTextsWhole();
    ExpectHelpWindowShowsEveryHeadingAndCaptionWhole();
    ExpectTheNoticeShowsItsTextWhole();
}

INSTANTIATE_TEST_SUITE_P(MessageFont, DesktopFontTest, ::testing::ValuesIn(kDesktopFonts),
                         [](const ::testing::TestParamInfo<DesktopFont>& row) {
                             std::string name = row.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

}  // namespace

int main(int argc, char** argv) {
    // The end-to-end run chooses the platform and the desktop's settings itself.
    // A 4K screen, as a laptop at 200 % has: Qt's offscreen screen of 800 x 600 would leave the
    // notice only 200 pixels at that scale.
    if (UseOffscreenScreen(VANTRELO_SOURCE_DIR "/tests/offscreen-4k.json")) {
        if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE")) {
            qputenv("FONTCONFIG_FILE", VANTRELO_SOURCE_DIR "/tests/fonts/noto-default.conf");
        }
    }
    UseWholeScreenScaling();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
