/*
 * Checks what a screen reader is given by the calculator's main window, its help window and its
 * announcement: each control's role, name and description, the help window's headings and
 * captioned pictures, the log button's press and toggle actions, and the text spoken after a
 * conversion. Each test works on a freshly opened CalculatorFixture. Tables of expected rows drive
 * the name checks. Announced listens to the window's Announcement to collect what it says while an
 * action runs. The help test must register its inspection with WhenWindowShown before it clicks
 * the help button, because the help window is inspected from within its own event loop.
 */
#include "app/accessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "app/announcement.h"
#include "app/dispatch.h"
#include "app_test_support.h"
#include "files/calculation_log.h"

namespace {

// The calculator as it opens. Qt 6.4 sends accessibility events only while a platform bridge is
// active, which the offscreen platform never is; what reaches a real screen reader is checked by
// tools/orca-check.sh.
class Accessibility : public ::testing::Test {
  protected:
    // Built and torn down for each test, and its destructor stops any log a test left running, so
    // no state carries over between tests.
    CalculatorFixture fixture;
};

// Returns Qt's interface for the object as assistive tools see it, or null when Qt has none for
// it; the tests assert on null before using it.
QAccessibleInterface* Of(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// One expected control of the main window, addressed by pointer-to-member so the table can be
// written before any window exists; in every row exactly one of widget and field is set.
struct NameRow {
    PictureButton* MainWindow::*widget;  // a button, or null for the field in `field`
    QLineEdit* MainWindow::*field;
    QAccessible::Role role;
    const char* name;
    const char* description;  // the tooltip
};

// clang-format off
const NameRow kMainWindowNames[] = {
    {&MainWindow::logToggleButton,     nullptr, QAccessible::Button, "Speichern in Datei beginnen", "Speichern in Datei beginnen"},
    {&MainWindow::helpButton,          nullptr, QAccessible::Button, "Hilfe",                       "Hilfe"},
    {nullptr, &MainWindow::originalScaleField,  QAccessible::EditableText, "Original-Maßstab",      "Original-Maßstab"},
    {nullptr, &MainWindow::ratioSeparator,      QAccessible::EditableText, "Verhältnis",            ""},
    {nullptr, &MainWindow::modelScaleField,     QAccessible::EditableText, "Modell-Maßstab",        "Modell-Maßstab"},
    {nullptr, &MainWindow::originalSizeField,   QAccessible::EditableText, "Original-Maß",          "Original-Maß"},
    {&MainWindow::copyOriginalButton,  nullptr, QAccessible::Button, "Original-Maß kopieren",       "Kopieren"},
    {&MainWindow::pasteOriginalButton, nullptr, QAccessible::Button, "Original-Maß einfügen",       "Einfügen"},
    {&MainWindow::clearOriginalButton, nullptr, QAccessible::Button, "Original-Maß löschen",        "Löschen"},
    {&MainWindow::toOriginalButton,    nullptr, QAccessible::Button, "Original-Maß berechnen",      "Original-Maß berechnen"},
    {&MainWindow::toModelButton,       nullptr, QAccessible::Button, "Modell-Maß berechnen",        "Modell-Maß berechnen"},
    {nullptr, &MainWindow::modelSizeField,      QAccessible::EditableText, "Modell-Maß",            "Modell-Maß"},
    {&MainWindow::copyModelButton,     nullptr, QAccessible::Button, "Modell-Maß kopieren",         "Kopieren"},
    {&MainWindow::pasteModelButton,    nullptr, QAccessible::Button, "Modell-Maß einfügen",         "Einfügen"},
    {&MainWindow::clearModelButton,    nullptr, QAccessible::Button, "Modell-Maß löschen",          "Löschen"},
};
// clang-format on

QWidget* WidgetOf(MainWindow& window, const NameRow& row) {
    // Takes the button member when it is set and otherwise the field; both are cast to QWidget so
    // that the two branches of the conditional have one type.
    return row.widget != nullptr ? static_cast<QWidget*>(window.*row.widget)
                                 : static_cast<QWidget*>(window.*row.field);
}

TEST_F(Accessibility, EachControlOfTheMainWindowHasItsOwnNameAndItsTooltipAsDescription) {
    MainWindow& w = *fixture.window;
    // Seeded with the labels' names so that no control may reuse them; every insert below must add
    // a name not seen before.
    std::set<QString> names{"Original", "Modell"};  // the two labels' own texts
    for (const NameRow& row : kMainWindowNames) {
        SCOPED_TRACE(row.name);
        QAccessibleInterface* control = Of(WidgetOf(w, row));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role(), row.role);
        EXPECT_EQ(control->text(QAccessible::Name), QString::fromUtf8(row.name));
        EXPECT_EQ(control->text(QAccessible::Description), QString::fromUtf8(row.description));
        // insert's second is false when the name is already in the set, so a control sharing a
        // name with another control or with a label fails here.
        EXPECT_TRUE(names.insert(control->text(QAccessible::Name)).second) << "name taken";
    }
    // The window shows these seventeen to a screen reader, and nothing else.
    EXPECT_EQ(Of(&w)->childCount(), 17);
    // The labels keep their own texts as names, which is why both were put in the set before the
    // loop.
    EXPECT_EQ(Of(w.originalLabel)->text(QAccessible::Name), "Original");
    EXPECT_EQ(Of(w.modelLabel)->text(QAccessible::Name), "Modell");

    // Started, the log button is named after what it does now, a name no other control has.
    w.ShowLogState(true);
    // After the switch, name and description must match each other and be absent from all 17 names
    // gathered above, the 15 table rows plus the 2 labels.
    const QString stopName = Of(w.logToggleButton)->text(QAccessible::Name);
    EXPECT_EQ(stopName, "Speichern in Datei beenden");
    EXPECT_EQ(Of(w.logToggleButton)->text(QAccessible::Description), stopName);
    EXPECT_EQ(names.count(stopName), 0u);
}

// Collects the parent's direct children in index order, the order a reader walks them; a count of
// zero gives an empty vector, and reserve needs the cast to size_t.
std::vector<QAccessibleInterface*> Children(QAccessibleInterface* parent) {
    const int count = parent->childCount();
    std::vector<QAccessibleInterface*> children;
    children.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        children.push_back(parent->child(i));
    }
    return children;
}

// The single interface that has this relation to `from`, or null.
QAccessibleInterface* Related(QAccessibleInterface* from, QAccessible::Relation relation) {
    // relations gives pairs of interface and relation; with none or with more than one, null is
    // returned, so a test that expects a single partner fails in either case.
    const auto related = from->relations(relation);
    return related.size() == 1 ? related.front().first : nullptr;
}

// One expected item of the help window in reading order; a Graphic row is followed by its caption
// as the next child, and a Heading row by nothing.
struct HelpRow {
    QAccessible::Role role;  // Heading, or Graphic for a picture with its caption after it
    const char* name;        // the heading, or what the picture shows
    const char* caption;
};

// clang-format off
const HelpRow kHelpRows[] = {
    {QAccessible::Heading, "Allgemeine Funktionen",           nullptr},
    {QAccessible::Graphic, "Fragezeichen",                    "Hilfe-Fenster anzeigen"},
    {QAccessible::Graphic, "Liste",                           "Speichern der Berechnungen starten"},
    {QAccessible::Graphic, "Liste mit rotem Punkt",           "Speichern der Berechnungen beenden"},
    {QAccessible::Heading, "Funktionen (alle Zahlen-Felder)", nullptr},
    {QAccessible::Graphic, "Strg+C",                          "Zahl kopieren"},
    {QAccessible::Graphic, "Strg+V",                          "Zahl einfügen"},
    {QAccessible::Graphic, "Esc",                             "Zahl löschen"},
    {QAccessible::Heading, "Funktionen (nur Maß-Felder)",     nullptr},
    {QAccessible::Graphic, "Zwei Blätter",                    "Zahl kopieren"},
    {QAccessible::Graphic, "Klemmbrett",                      "Zahl einfügen"},
    {QAccessible::Graphic, "Rotes Kreuz",                     "Zahl löschen"},
    {QAccessible::Graphic, "Pfeil rechts",                    "Modell-Maß berechnen"},
    {QAccessible::Graphic, "Pfeil links",                     "Original-Maß berechnen"},
    {QAccessible::Graphic, "Eingabetaste",                    "Das jeweils andere Maß berechnen"},
};
// clang-format on

TEST_F(Accessibility, TheHelpWindowReadsAsHeadingsAndPicturesLabelledByTheirCaptions) {
    // Filled inside the callback and checked after the click, so the test also fails if the help
    // window never came and the inspection never ran.
    std::vector<QAccessibleInterface*> children;
    QString role, description;
    std::set<QString> names;
    // The main window's names go in first, so no heading or picture in the help window may repeat
    // one of them.
    for (const NameRow& row : kMainWindowNames) {
        names.insert(QString::fromUtf8(row.name));
    }
    // Registered before the click, because the help window runs its own loop and the poller finds
    // it from inside that loop.
    WhenWindowShown("Hilfe", [&](QWidget& help) {
        QAccessibleInterface* window = Of(&help);
        EXPECT_EQ(window->role(), QAccessible::Dialog);
        EXPECT_EQ(window->text(QAccessible::Name), "Hilfe");
        EXPECT_EQ(window->text(QAccessible::Description), "Allgemeine Funktionen");
        children = Children(window);
        // 3 headings plus 12 pictures, each with its caption, make 3 + 12 × 2 = 27, so the walk
        // below covers every child.
        ASSERT_EQ(children.size(), 27u);
        std::size_t i = 0;
        for (const HelpRow& row : kHelpRows) {
            SCOPED_TRACE(row.name);
            // i moves once per row and once more for each caption, which keeps the table aligned
            // with the children.
            QAccessibleInterface* item = children[i++];
            EXPECT_EQ(item->role(), row.role);
            EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf8(row.name));
            // Headings and pictures are each named once in both windows; captions repeat,
            // and are told apart by the picture they label.
            EXPECT_TRUE(names.insert(item->text(QAccessible::Name)).second) << "name taken";
            // A heading has no caption child, so the next row reads the very next child.
            if (row.caption == nullptr) {
                continue;
            }
            QAccessibleInterface* caption = children[i++];
            EXPECT_EQ(caption->text(QAccessible::Name), QString::fromUtf8(row.caption));
            // The tie is checked both ways: the picture names its caption as its Label, and the
            // caption names the picture as the one it labels.
            EXPECT_EQ(Related(item, QAccessible::Label), caption) << "labelled by its caption";
            EXPECT_EQ(Related(caption, QAccessible::Labelled), item) << "the caption's picture";
        }
        // A control: without the captions tied to them, the pictures have no label.
        qobject_cast<QLabel*>(children[2]->object())->setBuddy(nullptr);
        EXPECT_EQ(Related(children[1], QAccessible::Label), nullptr);
        // Closing lets the help window's loop end, so the click that opened it can return.
        help.close();
    });
    QTest::mouseClick(fixture.window->helpButton, Qt::LeftButton);
    EXPECT_FALSE(children.empty());
}

// What the window's announcement says while the action runs.
std::vector<std::string> Announced(MainWindow& window, const std::function<void()>& action) {
    // Collects text only for the length of the action. The lambda captures `said` by reference,
    // which stays valid because the connection is dropped before returning.
    std::vector<std::string> said;
    Announcement& announcement = AnnouncementOf(window);
    const QMetaObject::Connection connection =
        QObject::connect(&announcement, &Announcement::said, &announcement,
                         [&](const QString& text) { said.push_back(text.toStdString()); });
    action();
    QObject::disconnect(connection);
    return said;
}

TEST_F(Accessibility, TheLogButtonsActionStartsAndStopsALogAsAClickDoes) {
    MainWindow& w = *fixture.window;
    QAccessibleActionInterface* actions = Of(w.logToggleButton)->actionInterface();
    ASSERT_NE(actions, nullptr);
    // value(0) yields an empty string for an empty list, so a button without actions fails here
    // instead of reading out of range.
    EXPECT_EQ(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(Of(w.logToggleButton)->state().checkable) << "its name tells its state";

    // Press starts: the notice, the file with its header, the new name and picture.
    // (The notice, and the focus coming back after it, make a reader read the new name.)
    QString notice;
    // The button holds the focus before the press, so the focus can come back to it after the
    // notice closes, which the later hasFocus wait relies on.
    w.logToggleButton->setFocus();
    // Registered before the press, because the notice is modal and would otherwise wait; the
    // poller records its text and clicks OK.
    AnswerNextNotice([&](QMessageBox& box) { notice = box.text(); });
    // The start must say nothing through the announcement; it is made known by the notice and the
    // returning focus.
    EXPECT_TRUE(Announced(w, [&] {
                    actions->doAction(QAccessibleActionInterface::pressAction());
                    // The wait's result is discarded; the ASSERT below reports a start that never
                    // came.
                    static_cast<void>(
                        QTest::qWaitFor([&] { return IsLogging(fixture.calculator.log); }));
                }).empty());
    ASSERT_TRUE(IsLogging(fixture.calculator.log));
    EXPECT_TRUE(notice.contains("Liste_")) << notice.toStdString();
    std::vector<std::string> logs;
    // Only .csv files are counted, because the folder also holds the pictures the fixture copied.
    for (const auto& entry : std::filesystem::directory_iterator(fixture.folder.path())) {
        if (entry.path().extension() == ".csv") {
            logs.push_back(ReadFileBytes(entry.path().string()));
        }
    }
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], LogHeaderBytes());
    EXPECT_EQ(Of(w.logToggleButton)->text(QAccessible::Name), "Speichern in Datei beenden");
    // Compared as images because QPixmap has no value comparison.
    EXPECT_EQ(w.logToggleButton->picture().toImage(),
              fixture.calculator.pictures[Picture::ListActive].toImage());
    EXPECT_TRUE(w.logToggleButton->isChecked()) << "and the face stays pressed in";

    // Qt's name for a checkable button's action, "toggle", does the same: it stops.
    // Stopping leaves the focus on the button, so its new name is said.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.logToggleButton->hasFocus(); }));
    // Exactly one spoken entry is expected: the name for the stopped state.
    EXPECT_EQ(Announced(w,
                        [&] {
                            actions->doAction(QAccessibleActionInterface::toggleAction());
                            static_cast<void>(QTest::qWaitFor(
                                [&] { return !IsLogging(fixture.calculator.log); }));
                        }),
              std::vector<std::string>{"Speichern in Datei beginnen"});
    ASSERT_FALSE(IsLogging(fixture.calculator.log));
    EXPECT_EQ(Of(w.logToggleButton)->text(QAccessible::Name), "Speichern in Datei beginnen");
    EXPECT_FALSE(w.logToggleButton->isChecked());
}

TEST_F(Accessibility, AConversionIsAnnouncedAsANotificationWithoutMovingTheFocus) {
    struct Case {
        QLineEdit* MainWindow::*field;
        const char* typed;
        const char* spoken;
    };
    // The expected texts trace the scale the window opens with: 250 gives 2,87 (250 / 87 ≈ 2.874)
    // and 10 gives 870,00 (10 × 87), so the ratio is 1 : 87; an empty field converts as 0.
    const Case cases[] = {
        {&MainWindow::originalSizeField, "250", "Modell-Maß 2,87"},
        {&MainWindow::modelSizeField, "10", "Original-Maß 870,00"},
        {&MainWindow::originalSizeField, "", "Modell-Maß 0,00"},
    };
    MainWindow& w = *fixture.window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spoken);
        QLineEdit* field = w.*c.field;
        field->setFocus();
        field->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        // Looked up each round; it must be a child of the window for findChild to reach it.
        auto* announcement = w.findChild<Announcement*>();
        ASSERT_NE(announcement, nullptr);
        QAccessibleInterface* notification = Of(announcement);
        EXPECT_EQ(notification->role(), QAccessible::Notification);
        EXPECT_EQ(notification->text(QAccessible::Name), QString::fromUtf8(c.spoken));
        // Parented to the window's own interface, so a reader finds it in the window's tree.
        EXPECT_EQ(notification->parent(), Of(&w));
        // The focus stays in the typed field: the result is spoken, not focused.
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
    // Shown again with the same text, it is said again.
    w.originalSizeField->setFocus();
    // The last case already left "Modell-Maß 0,00"; repeating it must still produce one spoken
    // entry instead of being dropped as unchanged.
    EXPECT_EQ(Announced(w, [&] { QTest::keyClick(w.originalSizeField, Qt::Key_Return); }),
              std::vector<std::string>{"Modell-Maß 0,00"});
    // Nothing was added that could be seen, nor to what a screen reader lists.
    EXPECT_EQ(w.findChildren<QWidget*>().size(), 17);
    EXPECT_EQ(Of(&w)->childCount(), 17);
}

TEST_F(Accessibility, KeysThatConvertNothingAnnounceNothing) {
    MainWindow& w = *fixture.window;
    w.originalSizeField->setFocus();
    QTest::keyClick(w.originalSizeField, Qt::Key_Return);  // makes the announcement
    // Only what is said during these keys counts: Return in a scale field and Escape in a size
    // field must say nothing, even though an announcement already exists.
    const auto others = Announced(w, [&] {
        w.originalScaleField->setFocus();
        QTest::keyClick(w.originalScaleField, Qt::Key_Return);
        w.originalSizeField->setFocus();
        QTest::keyClick(w.originalSizeField, Qt::Key_Escape);
    });
    EXPECT_TRUE(others.empty());
}

}  // namespace
