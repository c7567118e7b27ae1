/*
 * Checks the copy, paste and clear actions on the fields of a FieldsFixture through the
 * application's own clipboard. CopyField rewrites the field's number with two decimals and no
 * minus sign, and copies that text. PasteField reads the number at the start of the clipboard's
 * text, takes a point or a comma as the decimal mark, keeps the sign and writes the number with
 * the decimals asked for, or zero when there is none. ClearField empties a field and focuses it.
 * The last test offers raw bytes under a MIME type, as another program would, to see where a bad
 * byte ends the number.
 */
#include "conversion/fields/field_clipboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <string>

#include "widget_test_support.h"

namespace {

using namespace std::string_literals;

QClipboard& Clipboard() {
    return *QGuiApplication::clipboard();
}

struct CopyCase {
    const char* shown;
    const char* copied;  // also what the field shows afterwards
};

// "2.875" becomes "2,88" and "1.234,5" becomes "1,23": the point is read as the decimal mark and
// the number ends at the comma that follows it.
TEST(CopyField, RewritesTheNumberWithTwoDecimalsAndCopiesThatText) {
    // clang-format off
    const CopyCase cases[] = {
        {"87,0", "87,00"},
        {"-12,5", "12,50"},
        {"", "0,00"},
        {"abc", "0,00"},
        {"2.875", "2,88"},
        {"1.234,5", "1,23"},
        {"+Infinity", "+Infinity"},
        {"-Infinity", "+Infinity"},
        {"NaN", "NaN"},
    };
    // clang-format on
    for (const CopyCase& row : cases) {
        SCOPED_TRACE(row.shown);
        FieldsFixture fixture;
        QLineEdit* field = fixture.fields.modelScaleField;
        field->setText(QString::fromUtf8(row.shown));
        // A known text goes in beforehand, so each row shows that the copy replaced it.
        Clipboard().setText("before");
        CopyField(*field);
        EXPECT_EQ(Text(field), row.copied);
        EXPECT_EQ(Clipboard().text().toStdString(), row.copied);
    }
}

struct PasteCase {
    const char* clipboard;
    const char* inSizeField;   // pasted with 2 decimals
    const char* inScaleField;  // pasted with 1 decimal
};

// Leading spaces are skipped and the number ends at the first character that cannot continue it,
// so "  42 mm\n" gives 42; "1e39" is too large for the value and shows as +Infinity.
TEST(PasteField, WritesTheClipboardsNumberKeepingItsSign) {
    // clang-format off
    const PasteCase cases[] = {
        {"12,5", "12,50", "12,5"},
        {"12.5", "12,50", "12,5"},
        {"-12,5", "-12,50", "-12,5"},
        {"-Infinity", "-Infinity", "-Infinity"},
        {"nan", "NaN", "NaN"},
        {"1.234,56", "1,23", "1,2"},
        {"  42 mm\n", "42,00", "42,0"},
        {"abc", "0,00", "0,0"},
        {"", "0,00", "0,0"},
        {"1e39", "+Infinity", "+Infinity"},
    };
    // clang-format on
    for (const PasteCase& row : cases) {
        SCOPED_TRACE(row.clipboard);
        FieldsFixture fixture;
        Clipboard().setText(QString::fromUtf8(row.clipboard));
        PasteField(*fixture.fields.originalSizeField, 2);
        PasteField(*fixture.fields.originalScaleField, 1);
        EXPECT_EQ(Text(fixture.fields.originalSizeField), row.inSizeField);
        EXPECT_EQ(Text(fixture.fields.originalScaleField), row.inScaleField);
        EXPECT_EQ(Clipboard().text().toStdString(), row.clipboard) << "pasting leaves it as it was";
    }
}

TEST(PasteField, AClipboardWithoutTextPastesZero) {
    FieldsFixture fixture;
    Clipboard().clear();
    PasteField(*fixture.fields.modelSizeField, 2);
    EXPECT_EQ(Text(fixture.fields.modelSizeField), "0,00");

    // setMimeData below hands the object to the clipboard, which owns it from then on, so it is
    // not deleted here.
    auto* pictureOnly = new QMimeData;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    pictureOnly->setImageData(picture);
    Clipboard().setMimeData(pictureOnly);
    // A non-zero value goes in first, so the paste is seen to overwrite it.
    fixture.fields.modelSizeField->setText("5");
    PasteField(*fixture.fields.modelSizeField, 2);
    EXPECT_EQ(Text(fixture.fields.modelSizeField), "0,00");
}

TEST(PasteField, HandlesHugeAndOddTexts) {
    FieldsFixture fixture;
    QLineEdit* field = fixture.fields.originalSizeField;
    // A million nines overflow to +Infinity; the next text, three characters with a zero character
    // inside, pastes only the 7 before it.
    Clipboard().setText(QString(1'000'000, QChar('9')));
    PasteField(*field, 2);
    EXPECT_EQ(Text(field), "+Infinity");
    Clipboard().setText(
        QString::fromUtf8("7\0"
                          "8",
                          3));
    PasteField(*field, 2);
    EXPECT_EQ(Text(field), "7,00");
    Clipboard().setText(QString::fromUtf8("٣"));  // an Arabic-Indic digit is not a number here
    PasteField(*field, 2);
    EXPECT_EQ(Text(field), "0,00");
}

TEST(ClearField, EmptiesTheFieldAndGivesItTheFocus) {
    FieldsFixture fixture;
    // The window must be active for QApplication::focusWidget to report a field.
    fixture.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fixture.window));
    // Focus goes to another field first, so focus on modelSizeField afterwards comes from
    // ClearField.
    fixture.fields.originalScaleField->setFocus();
    fixture.fields.modelSizeField->setText("12,50");
    ClearField(*fixture.fields.modelSizeField);
    EXPECT_EQ(Text(fixture.fields.modelSizeField), "");
    EXPECT_TRUE(fixture.fields.modelSizeField->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), fixture.fields.modelSizeField);
}

TEST(FieldClipboard, CopyAndPasteLeaveAFocusedFieldFocused) {
    FieldsFixture fixture;
    fixture.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fixture.window));
    QLineEdit* field = fixture.fields.originalSizeField;
    field->setFocus();
    field->setText("250");
    CopyField(*field);
    EXPECT_EQ(QApplication::focusWidget(), field);
    PasteField(*field, 2);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(field->isVisible());

    // An unfocused field does not take the focus.
    CopyField(*fixture.fields.modelSizeField);
    // After the unfocused field's copy and paste, the focus still rests on the first field.
    PasteField(*fixture.fields.modelSizeField, 2);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// bytes is a std::string, so the zero byte inside a row, written with the s suffix, is kept.
struct ClipboardBytesCase {
    const char* name;
    const char* mimeType;
    std::string bytes;
    const char* pasted;
};

// Another program may offer bytes that are not UTF-8 at all; Qt turns each bad sequence into
// U+FFFD, which is no digit, so the number ends there.
TEST(ClipboardFromAnotherProgram, InvalidUtf8PastesTheNumberBeforeIt) {
    // clang-format off
    const ClipboardBytesCase cases[] = {
        {"bad bytes first",          "text/plain",               "\xff\xfe" "12",       "0,00"},
        {"bad bytes after",          "text/plain",               "12\xff\xfe",          "12,00"},
        {"overlong encoded digit",   "text/plain",               "\xc0\xb1",            "0,00"},
        {"lone surrogate after",     "text/plain",               "3,5\xed\xa0\x80",     "3,50"},
        {"cut-off sequence after",   "text/plain;charset=utf-8", "7\xe2\x82",           "7,00"},
        {"Latin-1 no-break space",   "text/plain;charset=utf-8", "\xa0" "5",            "0,00"},
        {"zero bytes inside",        "text/plain",               "4\0" "2"s,            "4,00"},
    };
    // clang-format on
    for (const ClipboardBytesCase& row : cases) {
        SCOPED_TRACE(row.name);
        FieldsFixture fixture;
        auto* offered = new QMimeData;
        offered->setData(QString::fromLatin1(row.mimeType),
                         QByteArray(row.bytes.data(), static_cast<qsizetype>(row.bytes.size())));
        // The clipboard takes ownership of offered.
        QGuiApplication::clipboard()->setMimeData(offered);
        PasteField(*fixture.fields.originalSizeField, 2);
        EXPECT_EQ(Text(fixture.fields.originalSizeField), row.pasted);
    }
}

}  // namespace
