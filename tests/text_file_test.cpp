// The text file on every system: the bytes of each line, the lines read back from any line end,
// the 4096-byte buffer's edges, and the hold an open file keeps. The bytes are put and checked
// past the file code, by the test helpers.
#include "files/text_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "file_test_support.h"

namespace {

using namespace std::string_literals;

// A fresh temporary folder per test, so that no test sees another's files.
class TextFileTest : public ::testing::Test {
  protected:
    std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }

    // Opens a new file for writing, as the log does, under a name not used before in this test.
    std::string CreateNewFile(TextFile& file) {
        // created_ counts up once per call, so a test's files are new1.txt, new2.txt and so on. A
        // reused name would make CreateNew answer NameTaken, as CreateNewNeverEmptiesAnEarlierFile
        // shows, and this expectation would fail.
        std::string path = PathOf("new" + std::to_string(++created_) + ".txt");
        // EXPECT_EQ and not ASSERT_EQ, because gtest's ASSERT macros only work in functions that
        // return void. On failure the path is still returned and the test goes on.
        EXPECT_EQ(file.CreateNew(path), CreateNewOutcome::Created);
        return path;
    }

    // Reads lines as raw bytes until the file is done, then checks it stays done.
    static std::vector<std::string> ReadAllLines(const std::string& path, std::size_t count) {
        // The reader is local, so it is destroyed when this returns, before a table-driven test
        // writes the same file again for its next case.
        TextFile file;
        EXPECT_EQ(file.OpenForReading(path), FileError::None);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < count; ++i) {
            // Utf8 reading hands back the bytes unchanged (see ReadsUtf8AsRawBytes), so every case
            // compares raw bytes with no code page involved.
            lines.push_back(file.ReadLine(TextEncoding::Utf8));
        }
        // After the expected lines, end of file must read as empty, and so must a second read past
        // it. An extra non-empty line fails here, but an extra empty line cannot be told from the
        // end.
        EXPECT_EQ(file.ReadLine(TextEncoding::Utf8), "");
        EXPECT_EQ(file.ReadLine(TextEncoding::Utf8), "");
        return lines;
    }

    TemporaryFolder folder_;
    // folder_ is declared before dir_, so it is built first and dir_ can copy its path. Swapping
    // the two declarations would read an unbuilt folder.
    const std::string dir_ = folder_.path();
    int created_ = 0;
};

struct WriteCase {
    const char* name;
    std::vector<std::pair<std::string, TextEncoding>> lines;
    std::string expected;
    bool needsWindows1252;  // Ansi bytes that only that code page gives
};

TEST_F(TextFileTest, WritesLinesAsBytes) {
    const auto utf8 = TextEncoding::Utf8;
    const auto ansi = TextEncoding::Ansi;
    // A character the code page lacks is written as '?', as the last character of the sixth case
    // shows. The zero cases need the s suffix: a plain literal would become a std::string that
    // stops at the zero, so the "cd" part would never reach WriteLine.
    const WriteCase cases[] = {
        {"no line", {}, "", false},
        {"empty line", {{"", utf8}}, "\r\n", false},
        {"two lines", {{"1,0\t87,0", utf8}, {"x", utf8}}, "1,0\t87,0\r\nx\r\n", false},
        {"utf8 as is", {{"Maß €", utf8}}, "Ma\xC3\x9F \xE2\x82\xAC\r\n", false},
        {"ansi latin-1 range", {{"Maß ÿ\u00A0", ansi}}, "Ma\xDF \xFF\xA0\r\n", true},
        {"ansi through the code page", {{"€ ß 中", ansi}}, "\x80 \xDF ?\r\n", true},
        {"zero dropped utf8", {{"ab\0cd"s, utf8}}, "abcd\r\n", false},
        {"zero dropped ansi", {{"ab\0cd"s, ansi}}, "abcd\r\n", false},
        {"only zero", {{"\0"s, utf8}}, "\r\n", false},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows with needsWindows1252 are skipped on other systems, because their expected bytes
        // hold only for that code page.
        if (c.needsWindows1252 && !AnsiIsWindows1252()) {
            continue;
        }
        TextFile file;
        const std::string path = CreateNewFile(file);
        for (const auto& [text, encoding] : c.lines) {
            file.WriteLine(text, encoding);
        }
        // Close writes out the buffered lines. The file is then read back through ReadFileBytes,
        // outside TextFile.
        file.Close();
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(ReadFileBytes(path), c.expected);
    }
}

TEST_F(TextFileTest, DefaultEncodingIsUtf8) {
    TextFile file;
    const std::string path = CreateNewFile(file);
    // Called without an encoding, WriteLine writes UTF-8, so ß lands as its two UTF-8 bytes.
    file.WriteLine("Original-Maßstab");
    file.Close();
    EXPECT_EQ(ReadFileBytes(path), "Original-Ma\xC3\x9Fstab\r\n");
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(TextFileTest, ReadsLinesUpToEachTerminator) {
    // Each case shows how ends are counted. CR, LF, CR LF and a zero byte each end a line. CR LF
    // counts as one end, but LF CR counts as two. A final terminator adds no empty line. Bytes
    // after the last terminator still form a line.
    const ReadCase cases[] = {
        {"empty file", "", {}},
        {"cr, cr lf, end of file", "a\rb\r\nc", {"a", "b", "c"}},
        {"lf then cr lf", "\n\r\n", {"", ""}},
        {"zero byte", "ab\0cd"s, {"ab", "cd"}},
        {"trailing lf", "a\n", {"a"}},
        {"trailing cr", "a\r", {"a"}},
        {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
        {"cr cr lf", "x\r\r\ny", {"x", "", "y"}},
        {"zero then lf", "a\0\nb"s, {"a", "", "b"}},
        {"bom is part of the line", "\xEF\xBB\xBFKorvane\r\n", {"\xEF\xBB\xBFKorvane"}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("in.txt");
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(ReadAllLines(path, c.lines.size()), c.lines);
    }
}

// The code page itself is tested on its own; here only that reading in Ansi goes through it,
// at the end of a long line too, and that a byte-order mark is no more than three characters.
TEST_F(TextFileTest, ReadsAnsiThroughTheCodePage) {
    if (!AnsiIsWindows1252()) {
        GTEST_SKIP() << "the system's code page is not Windows-1252";
    }
    const std::string path = PathOf("in.txt");
    // The second line's 10000 bytes span three loads of 4096 (4096 + 4096 + 1808), so the byte to
    // convert at its end comes from the third load.
    WriteFileBytes(path,
                   "\x80|\xDF\r\n" + std::string(9999, 'L') + "\xDF\r\n\xEF\xBB\xBFKorvane\r\n");
    TextFile file;
    ASSERT_EQ(file.OpenForReading(path), FileError::None);
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "€|ß");
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), std::string(9999, 'L') + "ß");
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "ï»¿Korvane");
}

TEST_F(TextFileTest, ReadsUtf8AsRawBytes) {
    const std::string path = PathOf("in.txt");
    // The lone 0x80 is not valid UTF-8, yet it comes back as it is. It is a last line with no
    // terminator.
    WriteFileBytes(path, "Ma\xC3\x9F\r\n\x80");
    TextFile file;
    ASSERT_EQ(file.OpenForReading(path), FileError::None);
    EXPECT_EQ(file.ReadLine(TextEncoding::Utf8), "Ma\xC3\x9F");
    EXPECT_EQ(file.ReadLine(TextEncoding::Utf8), "\x80");
    EXPECT_EQ(file.ReadLine(TextEncoding::Utf8), "");
}

TEST_F(TextFileTest, ReadsAcrossBufferLoads) {
    const std::string x4095(4095, 'x');
    const std::string x4096(4096, 'x');
    const std::string long10000 = std::string(9999, 'L') + "\xDF";
    // In the first three cases the CR is byte 4096, the last byte of the first load. Whether a
    // following LF joins it is only known after the next load. In the next two, x4096 fills the
    // first load exactly, so the terminator starts the second one.
    const ReadCase cases[] = {
        {"cr lf split between loads", x4095 + "\r\nnext", {x4095, "next"}},
        {"cr ends load, no lf follows", x4095 + "\rnext", {x4095, "next"}},
        {"cr ends load and file", x4095 + "\r", {x4095}},
        {"lf starts second load", x4096 + "\nnext", {x4096, "next"}},
        {"cr lf after first load", x4096 + "\r\nnext", {x4096, "next"}},
        {"line of 10000 bytes", long10000 + "\r\nend", {long10000, "end"}},
        {"line of 10000 at end", long10000, {long10000}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("in.txt");
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(ReadAllLines(path, c.lines.size()), c.lines);
    }
}

TEST_F(TextFileTest, ManyLinesRoundTripInOrder) {
    std::vector<std::string> lines;
    std::string expected;
    for (int i = 0; i < 700; ++i) {
        lines.push_back(std::to_string(i) + std::string(static_cast<std::size_t>(i % 53), '-'));
        expected += lines.back() + "\r\n";
    }
    // Line i carries i % 53 dashes. Together the lines pass four buffer loads of 4096, so the
    // writer flushes several times and the reader reloads several times.
    ASSERT_GT(expected.size(), 4 * 4096u);
    TextFile writer;
    const std::string path = CreateNewFile(writer);
    for (const std::string& line : lines) {
        writer.WriteLine(line);
    }
    writer.Close();
    EXPECT_EQ(ReadFileBytes(path), expected);
    EXPECT_EQ(ReadAllLines(path, lines.size()), lines);
}

TEST_F(TextFileTest, WritesPiecesAroundTheBufferSizeInOrder) {
    // Sizes sit just below, at and above 4096, so "head" and "tail" stay in the buffer while the
    // big lines around them may go to the file directly. The order in the file must still be the
    // order of the calls.
    const std::size_t sizes[] = {4093, 4094, 4095, 4096, 4097, 10000};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string big(size, 'B');
        TextFile file;
        const std::string path = CreateNewFile(file);
        file.WriteLine("head");
        file.WriteLine(big);
        file.WriteLine("tail");
        file.WriteLine(big);
        file.Close();
        std::string expected = "head\r\n";
        expected.append(big).append("\r\ntail\r\n").append(big).append("\r\n");
        EXPECT_EQ(ReadFileBytes(path), expected);
    }
}

struct FlushCase {
    const char* name;
    std::vector<std::size_t> textSizes;
    // How many bytes the file must hold before Close, showing what the buffer has already written
    // out.
    std::size_t onDiskBeforeClose;
};

TEST_F(TextFileTest, BufferIsWrittenOutBeforeAPieceWouldFillIt) {
    // Traced: 4091 + 2 + 2 = 4095 stays gathered. 4092 + 2 = 4094, then the next CR LF would make
    // 4096, so the 4094 are written first. A 4095-byte text is gathered, but its CR LF would make
    // 4097, so 4095 go out. A text of 4096 bypasses the buffer. "w"×10 plus CR LF is 12, written
    // before the 5000-byte text goes straight out, and that text's CR LF stays buffered.
    const FlushCase cases[] = {
        {"4095 bytes gathered", {4091, 0}, 0},
        {"CR LF would fill the buffer", {4092, 0}, 4094},
        {"text of 4095 stays, its CR LF would fill", {4095}, 4095},
        {"text of 4096 goes straight to the file", {4096}, 4096},
        {"big text after a small line", {10, 5000}, 12 + 5000},
    };
    for (const FlushCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected;
        TextFile file;
        const std::string path = CreateNewFile(file);
        for (const std::size_t size : c.textSizes) {
            file.WriteLine(std::string(size, 'w'));
            expected += std::string(size, 'w') + "\r\n";
        }
        EXPECT_EQ(SizeOnDisk(path), c.onDiskBeforeClose);
        file.Close();
        EXPECT_EQ(ReadFileBytes(path), expected);
    }
}

struct KeepCase {
    const char* name;
    std::string firstLine;
    std::size_t keepAtMost;
    std::string kept;
};

TEST_F(TextFileTest, KeepAtMostBoundsTheLineButConsumesIt) {
    const std::string huge(10000, 'h');
    // keepAtMost caps only what is returned. The whole first line is still consumed, so the next
    // read gives "next". The 4096 case stops exactly at the end of the first load.
    const KeepCase cases[] = {
        {"prefix", "abcdefgh", 3, "abc"},
        {"keep nothing", "abcdefgh", 0, ""},
        {"keep exactly the line", "abcdefgh", 8, "abcdefgh"},
        {"keep more than the line", "abcdefgh", 9, "abcdefgh"},
        {"prefix of a line across loads", huge, 5000, std::string(5000, 'h')},
        {"prefix ends at a load boundary", huge, 4096, std::string(4096, 'h')},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("in.txt");
        WriteFileBytes(path, c.firstLine + "\r\nnext\r\n");
        TextFile file;
        ASSERT_EQ(file.OpenForReading(path), FileError::None);
        EXPECT_EQ(file.ReadLine(TextEncoding::Ansi, c.keepAtMost), c.kept);
        EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "next");
        EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "");
    }
}

TEST_F(TextFileTest, BufferedLinesReachTheDiskAtClose) {
    TextFile file;
    const std::string path = CreateNewFile(file);
    file.WriteLine("row");
    // Nothing reaches the disk until the buffer is written out.
    EXPECT_EQ(SizeOnDisk(path), 0u);
    file.Close();
    EXPECT_EQ(ReadFileBytes(path), "row\r\n");

    std::string scopedPath;
    {
        // Never closed by hand: the destructor writes out the buffered line.
        TextFile scoped;
        scopedPath = CreateNewFile(scoped);
        scoped.WriteLine("from destructor");
    }
    EXPECT_EQ(ReadFileBytes(scopedPath), "from destructor\r\n");
}

TEST_F(TextFileTest, WriteThroughPutsEachLineOnDiskAtOnce) {
    TextFile file;
    // Set before CreateNew, the setting carries into the file opened afterwards.
    file.SetWriteThrough(true);
    const std::string path = CreateNewFile(file);
    file.WriteLine("header");
    // "header" plus CR LF is 8 bytes. The next line, "1,0\t87,0", has 8 characters plus CR LF,
    // which makes 10.
    EXPECT_EQ(SizeOnDisk(path), 8u);
    file.WriteLine("1,0\t87,0");
    EXPECT_EQ(SizeOnDisk(path), 8u + 10u);
    file.Close();
    EXPECT_EQ(ReadFileBytes(path), "header\r\n1,0\t87,0\r\n");
}

TEST_F(TextFileTest, TurningWriteThroughOnWritesOutTheBuffer) {
    TextFile file;
    const std::string path = CreateNewFile(file);
    file.WriteLine("buffered");
    file.SetWriteThrough(true);
    // Turning write-through on writes out the 10 gathered bytes of "buffered\r\n" at once.
    // "direct\r\n" then adds 8, for 18.
    EXPECT_EQ(SizeOnDisk(path), 10u);
    file.WriteLine("direct");
    EXPECT_EQ(SizeOnDisk(path), 18u);
    file.Close();
    EXPECT_EQ(ReadFileBytes(path), "buffered\r\ndirect\r\n");
}

TEST_F(TextFileTest, FileHeldByAnotherHolderIsLeftAlone) {
    const std::string path = PathOf("held.txt");
    const std::string bytes = "someone else's\r\ndata\r\n";
    WriteFileBytes(path, bytes);
    {
        const HeldLock holder(path);
        ASSERT_TRUE(holder.locked());

        TextFile file;
        EXPECT_EQ(file.OpenForReading(path), FileError::Held);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(file.CreateReplacement(path));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(FileExists(path + ".new"));
        // The name exists, so CreateNew reports NameTaken before any lock matters.
        EXPECT_EQ(file.CreateNew(path), CreateNewOutcome::NameTaken);
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

TEST_F(TextFileTest, OpenTextFileLocksOthersOutUntilClosed) {
    const std::string path = PathOf("settings.ini");
    struct Opener {
        const char* name;
        // The openers hold captureless lambdas, which convert to plain function pointers.
        bool (*open)(TextFile&, const std::string&);
    };
    const Opener openers[] = {
        {"new", [](TextFile& f,
                   const std::string& p) { return f.CreateNew(p) == CreateNewOutcome::Created; }},
        {"read",
         [](TextFile& f, const std::string& p) { return f.OpenForReading(p) == FileError::None; }},
        {"replace", [](TextFile& f, const std::string& p) { return f.CreateReplacement(p); }},
    };
    for (const Opener& first : openers) {
        SCOPED_TRACE(first.name);
        // The file is removed so that "new" starts without it, because CreateNew refuses an
        // existing name. The other two openers need the file, so it is written again for them.
        std::filesystem::remove(path);
        if (std::string(first.name) != "new") {
            WriteFileBytes(path, "x\r\n");
        }
        TextFile owner;
        ASSERT_TRUE(first.open(owner, path));
        EXPECT_FALSE(CanLockNow(path));
        TextFile second;
        EXPECT_EQ(second.OpenForReading(path), FileError::Held);
        EXPECT_FALSE(second.CreateReplacement(path));
        EXPECT_FALSE(second.IsOpen());
        owner.Close();
        // Close releases the hold, so another holder can lock the file again.
        EXPECT_TRUE(CanLockNow(path));
    }
}

TEST_F(TextFileTest, CreateNewNeverEmptiesAnEarlierFile) {
    const std::string path = PathOf("Liste_2023-06-01_08-04-05.csv");
    TextFile file;
    ASSERT_EQ(file.CreateNew(path), CreateNewOutcome::Created);
    EXPECT_TRUE(file.IsOpen());
    TextFile second;
    EXPECT_EQ(second.OpenForReading(path), FileError::Held);
    file.WriteLine("header");
    file.Close();
    EXPECT_EQ(ReadFileBytes(path), "header\r\n");

    // CreateNew refuses a name that exists instead of emptying the file, and leaves the object
    // closed.
    EXPECT_EQ(file.CreateNew(path), CreateNewOutcome::NameTaken);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFileBytes(path), "header\r\n");

    EXPECT_EQ(file.CreateNew(PathOf("missing/log.csv")), CreateNewOutcome::Failed);
    // A missing folder and an empty path both count as Failed, not NameTaken.
    EXPECT_EQ(file.CreateNew(""), CreateNewOutcome::Failed);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(TextFileTest, MissingPathsFailAndLeaveTheFileClosed) {
    TextFile file;
    EXPECT_EQ(file.OpenForReading(PathOf("absent.ini")), FileError::NoSuchFile);
    EXPECT_EQ(file.OpenForReading(PathOf("absent/settings.ini")), FileError::NoSuchFile);
    EXPECT_FALSE(file.IsOpen());
    // Close, ReadLine and WriteLine on a closed file do nothing harmful: a second Close is
    // allowed, reading gives "", and the write goes nowhere.
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "");
    file.WriteLine("goes nowhere");
    EXPECT_FALSE(file.CreateReplacement(PathOf("absent/out.txt")));
    EXPECT_FALSE(file.IsOpen());
    // CreateReplacement does not create a missing folder.
    EXPECT_FALSE(FileExists(PathOf("absent")));
}

TEST_F(TextFileTest, OpeningAgainClosesTheEarlierFileFirst) {
    const std::string second = PathOf("second.txt");
    WriteFileBytes(second, "line\r\n");
    TextFile file;
    const std::string first = CreateNewFile(file);
    file.WriteLine("kept");
    // Opening another file first closes the one that was written. That writes out "kept" and
    // releases the hold, which is why HeldLock can then lock the file.
    ASSERT_EQ(file.OpenForReading(second), FileError::None);
    EXPECT_EQ(ReadFileBytes(first), "kept\r\n");
    const HeldLock other(first);
    EXPECT_TRUE(other.locked());
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "line");
}

TEST_F(TextFileTest, ReadAndWriteOnlyWorkInTheirOwnMode) {
    const std::string path = PathOf("in.txt");
    WriteFileBytes(path, "a\r\nb\r\n");
    TextFile file;
    ASSERT_EQ(file.OpenForReading(path), FileError::None);
    // A file opened for reading ignores WriteLine, and Sync reports false for it.
    file.WriteLine("not written");
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "a");
    file.SetWriteThrough(true);
    file.WriteLine("not written either");
    EXPECT_FALSE(file.Sync());
    file.Close();
    EXPECT_EQ(ReadFileBytes(path), "a\r\nb\r\n");

    // The write-through setting stays with the object across Close, so it is turned off before the
    // next file is opened.
    file.SetWriteThrough(false);
    const std::string written = CreateNewFile(file);
    file.WriteLine("w");
    // A file opened for writing gives "" to ReadLine.
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "");
    file.Close();
    EXPECT_EQ(ReadFileBytes(written), "w\r\n");
}

TEST_F(TextFileTest, DirectoryIsNeitherReadNorReplaced) {
    TextFile file;
    EXPECT_EQ(file.OpenForReading(dir_), FileError::NotRegularFile);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.CreateReplacement(dir_));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(std::filesystem::is_directory(dir_));
    // A rejected directory leaves no ".new" file beside it.
    EXPECT_FALSE(FileExists(dir_ + ".new"));
}

TEST_F(TextFileTest, AReplacementTakesTheFilesPlaceOnlyWhenCommitted) {
    const std::string path = PathOf("settings.ini");
    WriteFileBytes(path, "earlier\r\n");
    TextFile file;
    ASSERT_TRUE(file.CreateReplacement(path));
    EXPECT_TRUE(file.WriteLine("dropped"));
    // Close without CommitReplacement drops the new content and removes the ".new" file, leaving
    // the earlier file untouched.
    file.Close();
    EXPECT_EQ(ReadFileBytes(path), "earlier\r\n");
    EXPECT_FALSE(FileExists(path + ".new"));

    ASSERT_TRUE(file.CreateReplacement(path));
    // 5000 bytes are more than one buffer load, so part of the new content is already on disk
    // before the commit.
    EXPECT_TRUE(file.WriteLine(std::string(5000, 'x')));  // more than one buffer load
    EXPECT_TRUE(file.WriteLine("new"));
    EXPECT_FALSE(CanLockNow(path)) << "the file replaced is held while the new one is written";
    // The commit puts the new content in the file's place, closes the object and releases the
    // hold.
    EXPECT_TRUE(file.CommitReplacement());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFileBytes(path), std::string(5000, 'x') + "\r\nnew\r\n");
    EXPECT_FALSE(FileExists(path + ".new"));
    EXPECT_TRUE(CanLockNow(path));

    // Without an earlier file the replacement simply creates it.
    const std::string fresh = PathOf("fresh.ini");
    ASSERT_TRUE(file.CreateReplacement(fresh));
    file.WriteLine("first");
    EXPECT_TRUE(file.CommitReplacement());
    EXPECT_EQ(ReadFileBytes(fresh), "first\r\n");
    // A replacement in a missing folder fails, just as CreateNew does.
    EXPECT_FALSE(file.CreateReplacement(PathOf("missing/x.ini")));
}

}  // namespace
