// The launcher's rule for the pictures in the user's folder, on the real file system of each
// system: what an earlier version installed is replaced, what the user made stays.
#include "launcher/picture_update.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "launcher/sha256.h"

namespace fs = std::filesystem;

namespace {

std::string SumOf(const std::string& bytes) {
    Sha256 sum;
    sum.Add(bytes);
    return sum.FinishHex();
}

// A line of the list as sha256sum writes it.
std::string Line(const std::string& bytes, const std::string& name) {
    return SumOf(bytes) + "  " + name + "\n";
}

// The list of two earlier versions: help.bmp changed in each, list.bmp in the first.
std::string EarlierVersions() {
    return "# SHA-256 of the pictures each released version installed\n\n# 1.0\n" +
           Line("old help 1.0", "help.bmp") + Line("old list", "list.bmp") + "# 1.1\n" +
           Line("old help 1.1", "help.bmp");
}

struct ListCase {
    const char* what;
    std::string list;
    bool listed;  // whether "old help 1.0" counts as a help.bmp that a version installed
};

std::string Sum10() {
    return SumOf("old help 1.0");
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    }
    return text;
}

TEST(ShippedPictureList, ReadsItsLinesAsSha256sumWritesThemAndAsEditorsLeaveThem) {
    const std::string sum = Sum10();
    const ListCase cases[] = {
        {"sha256sum's line", sum + "  help.bmp\n", true},
        {"the last line without its line end", "# 1.0\n" + sum + "  help.bmp", true},
        {"one space more", sum + "   help.bmp\n", true},
        {"a single space", sum + " help.bmp\n", true},
        {"a tab", sum + "\thelp.bmp\n", true},
        {"CR LF line ends", "# 1.0\r\n" + sum + "  help.bmp\r\n", true},
        {"blanks before and after", "  " + sum + "  help.bmp \t\n", true},
        {"sha256sum's mark of a binary file", sum + " *help.bmp\n", true},
        {"upper-case digits", Upper(sum) + "  help.bmp\n", true},
        {"in a list of several versions", EarlierVersions(), true},
        {"only in a comment", "# 1.0\n# " + sum + "  help.bmp\n", false},
        {"only in a comment without a blank", "#" + sum + "  help.bmp\n", false},
        {"only in an indented comment", "  # " + sum + "  help.bmp\n", false},
        {"under another name", sum + "  list.bmp\n", false},
        {"under a longer name", sum + "  help.bmp.orig\n", false},
        {"a name without its checksum", "help.bmp\n", false},
        {"the checksum cut short", sum.substr(1) + "  help.bmp\n", false},
        {"the checksum one digit longer", sum + "0  help.bmp\n", false},
        {"the checksum after the name", "help.bmp  " + sum + "\n", false},
        {"an empty list", "", false},
    };
    for (const ListCase& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ListsShippedPicture(row.list, "help.bmp", sum), row.listed);
    }
}

// What the user's help.bmp is before the launcher runs.
enum class Before { Missing, File, LinkToFile, Folder };

struct FolderCase {
    const char* what;
    Before before;
    std::string bytes;  // of the file, or of the file the link points to
    std::string list;
    bool replaced;  // false: the user's entry stays as it was
};

class PictureUpdate : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(installed_);
        fs::create_directories(user_);
        WriteFileBytes(installed_ + "/help.bmp", "new help");
        WriteFileBytes(installed_ + "/list.bmp", "new list");
    }

    std::vector<PictureFailure> Update() const {
        return UpdatePictures({installed_, checksums_, user_}, {"help.bmp", "list.bmp"});
    }

    // Lays out the user's help.bmp; false when this system cannot make it.
    bool Prepare(const FolderCase& row) const {
        const std::string copy = user_ + "/help.bmp";
        switch (row.before) {
            case Before::Missing:
                return true;
            case Before::File:
                WriteFileBytes(copy, row.bytes);
                return true;
            case Before::Folder:
                return fs::create_directory(copy);
            case Before::LinkToFile:
                WriteFileBytes(mine_, row.bytes);
                return MakeLink(mine_, copy);
        }
        return false;
    }

    static bool MakeLink(const std::string& target, const std::string& link) {
#ifdef _WIN32
        const std::wstring from = fs::path(link).wstring();
        const std::wstring to = fs::path(target).wstring();
        return CreateSymbolicLinkW(from.c_str(), to.c_str(),
                                   SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0 &&
               fs::is_symlink(link);
#else
        std::error_code error;
        fs::create_symlink(target, link, error);
        return !error;
#endif
    }

    // Everything in the user's folder that the launcher did not mean to leave there.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(user_)) {
            const std::string name = entry.path().filename().string();
            if (name != "help.bmp" && name != "list.bmp") {
                names.push_back(name);
            }
        }
        return names;
    }

    TemporaryFolder folder_;
    const std::string installed_ = folder_.PathOf("share/Assets");
    const std::string checksums_ = folder_.PathOf("share/shipped-pictures.sha256");
    const std::string user_ = folder_.PathOf("home/Vantrelo/Assets");
    const std::string mine_ = folder_.PathOf("home/my-help.bmp");
};

TEST_F(PictureUpdate, ReplacesWhatAVersionInstalledAndKeepsWhatTheUserMade) {
    const FolderCase cases[] = {
        {"missing", Before::Missing, "", EarlierVersions(), true},
        {"the oldest version's picture", Before::File, "old help 1.0", EarlierVersions(), true},
        {"the last version's picture", Before::File, "old help 1.1", EarlierVersions(), true},
        {"an earlier picture in a line with one space more", Before::File, "old help 1.0",
         SumOf("old help 1.0") + "   help.bmp\n", true},
        {"an earlier picture in a CR LF list", Before::File, "old help 1.1",
         "# 1.1\r\n" + SumOf("old help 1.1") + "  help.bmp\r\n", true},
        {"already the new picture", Before::File, "new help", EarlierVersions(), false},
        {"changed by the user", Before::File, "my own help", EarlierVersions(), false},
        {"emptied by the user", Before::File, "", EarlierVersions(), false},
        {"a picture a version installed under another name", Before::File, "old list",
         EarlierVersions(), false},
        {"an earlier picture listed only in a comment", Before::File, "old help 1.0",
         "# 1.0 " + SumOf("old help 1.0") + "  help.bmp\n", false},
        {"an earlier picture without a list", Before::File, "old help 1.0", "", false},
        {"a folder", Before::Folder, "", EarlierVersions(), false},
    };
    for (const FolderCase& row : cases) {
        SCOPED_TRACE(row.what);
        fs::remove_all(user_);
        fs::create_directories(user_);
        fs::remove(checksums_);
        if (!row.list.empty()) {
            WriteFileBytes(checksums_, row.list);
        }
        ASSERT_TRUE(Prepare(row));
        const std::string copy = user_ + "/help.bmp";

        // Twice: a second start finds everything as the first left it.
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            EXPECT_TRUE(Update().empty());
            EXPECT_EQ(ReadFileBytes(user_ + "/list.bmp"), "new list");
            EXPECT_EQ(Leftovers(), std::vector<std::string>{});
            switch (row.replaced ? Before::File : row.before) {
                case Before::Missing:
                    break;
                case Before::File:
                    EXPECT_FALSE(fs::is_symlink(copy));
                    EXPECT_EQ(ReadFileBytes(copy), row.replaced ? "new help" : row.bytes);
                    break;
                case Before::LinkToFile:  // in a test of its own
                case Before::Folder:
                    EXPECT_TRUE(fs::is_directory(copy));
                    break;
            }
        }
    }
}

// A link is the user's doing, even to a file that holds a picture an earlier version installed:
// it stays, pointing where it points, and that file stays as it is.
TEST_F(PictureUpdate, KeepsALinkTheUserPutInAPicturesPlace) {
    WriteFileBytes(checksums_, EarlierVersions());
    if (!Prepare({"link", Before::LinkToFile, "old help 1.0", "", false})) {
        GTEST_SKIP() << "this system makes no symbolic links (Wine); KindOfAttributes covers it";
    }
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        EXPECT_TRUE(Update().empty());
        EXPECT_TRUE(fs::is_symlink(user_ + "/help.bmp"));
        EXPECT_EQ(fs::read_symlink(user_ + "/help.bmp").string(), mine_);
        EXPECT_EQ(ReadFileBytes(mine_), "old help 1.0");
        EXPECT_EQ(ReadFileBytes(user_ + "/list.bmp"), "new list");
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
}

TEST_F(PictureUpdate, TellsWhichPictureItCouldNotCopyAndGoesOnWithTheOthers) {
    fs::remove(installed_ + "/help.bmp");
    const std::vector<PictureFailure> failures = Update();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].name, "help.bmp");
    EXPECT_FALSE(fs::exists(user_ + "/help.bmp"));
    EXPECT_EQ(ReadFileBytes(user_ + "/list.bmp"), "new list");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// The names the launcher brings over are the program's twelve pictures, as they lie in Assets.
TEST(ProgramPictureNames, AreTheFileNamesOfThePicturesTheProgramReads) {
    const std::vector<std::string> names = ProgramPictureNames();
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names.front(), "help.bmp");
    EXPECT_EQ(names.back(), "ESC.bmp");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::exists(std::string(VANTRELO_SOURCE_DIR) + "/Assets/" + name));
    }
}

}  // namespace
