#include "app/toolkit_settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/main_window.h"
#include "app/start_up.h"
#include "app_test_support.h"

// Runs under an English locale, to show that it does not reach what the program shows, and starts
// copies of itself on screens of other scales.
namespace {

std::vector<QString> ActionTexts(QMenu& menu) {
    std::vector<QString> texts;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts.push_back(action->text().section(QLatin1Char('\t'), 0, 0));
        }
    }
    return texts;
}

TEST(ToolkitSettings, TheFieldsContextMenuIsGermanUnderAnEnglishLocale) {
    QLineEdit field;
    field.setText("12,5");
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    const std::vector<QString> expected = {"&Rückgängig",    "Wieder&herstellen", "&Ausschneiden",
                                           "&Kopieren",      "Einf&ügen",         "Löschen",
                                           "Alles auswählen"};
    EXPECT_EQ(ActionTexts(*menu), expected);
}

// "OK" reads the same in both languages, so the box's other standard buttons show that its
// texts really come from the German translation.
TEST(ToolkitSettings, TheNoticesButtonsAreGerman) {
    QMessageBox box(QMessageBox::NoIcon, "Hinweis", "x",
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Close);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "OK");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Abbrechen");
    EXPECT_EQ(box.button(QMessageBox::Close)->text(), "Schließen");
}

// What a copy of this test program, started with `--report-scale` in a given environment, saw
// of the main window: the device pixel ratio, the window's size in device pixels, and whether the
// arrow button's picture was enlarged in whole blocks of pixels, unsmoothed.
struct SeenScale {
    double ratio = 0;
    QSize frame;
    bool crisp = false;
};

constexpr const char* kReportScale = "--report-scale";
constexpr const char* kWithoutWholeScaling = "--without-whole-scaling";

// Whether every square block of `factor` × `factor` device pixels of the picture is one colour.
// Where the picture's background lets the button's face show, the face is the style's (Fusion's
// gradient changes from one device pixel row to the next): those pixels, the same as on a plain
// face, are left out.
bool EnlargedInWholeBlocks(const QImage& face, const QImage& plainFace, QRect picture, int factor) {
    for (int y = picture.top(); y <= picture.bottom(); y += factor) {
        for (int x = picture.left(); x <= picture.right(); x += factor) {
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const QRgb pixel = face.pixel(x + dx, y + dy);
                    if (pixel != face.pixel(x, y) && pixel != plainFace.pixel(x + dx, y + dy)) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

int ReportScale() {
    CalculatorFixture fixture;
    MainWindow& window = *fixture.window;
    const qreal ratio = window.windowHandle()->devicePixelRatio();
    const QImage face = window.toModelButton->grab().toImage();
    PictureButton plain(&window);
    plain.setGeometry(window.toModelButton->geometry());
    const QImage plainFace = plain.grab().toImage();
    // The 16 × 16 picture stands at (4, 4) of the 25 × 25 button, in the window's pixels.
    const int factor = qRound(ratio);
    const QRect picture(4 * factor, 4 * factor, 16 * factor, 16 * factor);
    const bool crisp = factor >= 1 && qFuzzyCompare(ratio, qreal(factor)) &&
                       EnlargedInWholeBlocks(face, plainFace, picture, factor);
    const QSize frame = window.grab().size();
    std::printf("%g %d %d %d\n", ratio, frame.width(), frame.height(), crisp ? 1 : 0);
    return 0;
}

SeenScale ScaleSeen(const char* variable, const char* value, bool wholeScaling = true) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_FONT_DPI");
    environment.remove("QT_SCALE_FACTOR");
    environment.insert(QString::fromLatin1(variable), QString::fromLatin1(value));
    child.setProcessEnvironment(environment);
    QStringList arguments{QString::fromLatin1(kReportScale)};
    if (!wholeScaling) {
        arguments << QString::fromLatin1(kWithoutWholeScaling);
    }
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(50000) || child.exitCode() != 0) {
        ADD_FAILURE() << "the child did not report: " << child.readAllStandardError().toStdString();
        return {};
    }
    const QStringList seen =
        QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(' ');
    if (seen.size() != 4) {
        ADD_FAILURE() << "the child reported: " << seen.join(' ').toStdString();
        return {};
    }
    return {seen[0].toDouble(), {seen[1].toInt(), seen[2].toInt()}, seen[3] == "1"};
}

struct ScaleCase {
    const char* name;
    const char* variable;
    const char* value;
    double ratio;
    QSize frame;
};

// The desktop's font DPI turns into a whole factor; a factor the user sets is Qt's to apply.
// clang-format off
const ScaleCase kScaleCases[] = {
    {"100 %",                      "QT_FONT_DPI",     "96",  1.0, {205, 120}},
    {"125 %",                      "QT_FONT_DPI",     "120", 1.0, {205, 120}},
    {"150 %",                      "QT_FONT_DPI",     "144", 1.0, {205, 120}},
    {"200 %",                      "QT_FONT_DPI",     "192", 2.0, {410, 240}},
    {"QT_SCALE_FACTOR 2",          "QT_SCALE_FACTOR", "2",   2.0, {410, 240}},
    {"QT_SCALE_FACTOR 1.5 as set", "QT_SCALE_FACTOR", "1.5", 1.5, {308, 180}},
};
// clang-format on

TEST(ToolkitSettings, TheWindowIsScaledByAWholeFactorOfTheDesktopsScale) {
    for (const ScaleCase& row : kScaleCases) {
        SCOPED_TRACE(row.name);
        const SeenScale seen = ScaleSeen(row.variable, row.value);
        EXPECT_EQ(seen.ratio, row.ratio);
        EXPECT_EQ(seen.frame, row.frame) << "device pixels";
        if (row.ratio == 1.0 || row.ratio == 2.0) {
            EXPECT_TRUE(seen.crisp) << "the picture is enlarged without smoothing";
        }
    }
}

// The control: without the program's rounding, Qt scales 150 % by 1.5, so the test above would
// catch a program that forgot it.
TEST(ToolkitSettings, WithoutWholeScalingQtWouldScaleBy1Point5) {
    const SeenScale seen = ScaleSeen("QT_FONT_DPI", "144", false);
    EXPECT_EQ(seen.ratio, 1.5);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANG", "C");
    qputenv("LC_ALL", "C");
    const bool reportScale = argc >= 2 && std::strcmp(argv[1], kReportScale) == 0;
    if (!reportScale || argc < 3 || std::strcmp(argv[2], kWithoutWholeScaling) != 0) {
        UseWholeScreenScaling();
    }
    QApplication application(argc, argv);
    if (reportScale) {
        return ReportScale();
    }
    UseGermanForQtTexts(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
