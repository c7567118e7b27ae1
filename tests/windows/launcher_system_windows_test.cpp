// What the launcher makes of a name in the user's Assets folder by its attributes. Wine makes no
// symbolic links or junctions, so the attributes that Windows gives them are handed in here.
#include "launcher/launcher_system_windows.h"

#include <gtest/gtest.h>

namespace {

struct AttributeCase {
    const char* what;
    DWORD attributes;
    DWORD error;
    EntryKind kind;
};

TEST(KindOfAttributes, OnlyAPlainFileIsAPictureToReplace) {
    constexpr DWORD kInvalid = INVALID_FILE_ATTRIBUTES;
    const AttributeCase cases[] = {
        {"a plain file", FILE_ATTRIBUTE_ARCHIVE, 0, EntryKind::File},
        {"a file without attributes", FILE_ATTRIBUTE_NORMAL, 0, EntryKind::File},
        {"a read-only, hidden file", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, 0,
         EntryKind::File},
        {"a symbolic link to a file", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT, 0,
         EntryKind::Other},
        {"a junction", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, 0,
         EntryKind::Other},
        {"a folder", FILE_ATTRIBUTE_DIRECTORY, 0, EntryKind::Other},
        {"a device", FILE_ATTRIBUTE_DEVICE, 0, EntryKind::Other},
        {"no such file", kInvalid, ERROR_FILE_NOT_FOUND, EntryKind::Missing},
        {"no such folder on the way", kInvalid, ERROR_PATH_NOT_FOUND, EntryKind::Missing},
        {"no right to look", kInvalid, ERROR_ACCESS_DENIED, EntryKind::Other},
        {"held by another program", kInvalid, ERROR_SHARING_VIOLATION, EntryKind::Other},
    };
    for (const AttributeCase& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(KindOfAttributes(row.attributes, row.error), row.kind);
    }
}

}  // namespace
