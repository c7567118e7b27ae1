#include "files/text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "unprivileged_child.h"

namespace {

using namespace std::string_literals;

// A fresh temporary folder per test, so that no test sees another's files.
class TextFileTest : public ::testing::Test {
  protected:
    std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }

    // Writes the bytes with plain POSIX calls, bypassing TextFile.
    static void PutBytes(const std::string& path, const std::string& bytes) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }

    // Reads the bytes with plain POSIX calls, bypassing TextFile and its lock.
    static std::string GetBytes(const std::string& path) {
        std::string bytes;
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) {
            return "<missing>";
        }
        char chunk[8192];
        ssize_t got;
        while ((got = ::read(fd, chunk, sizeof chunk)) > 0) {
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
        ::close(fd);
        return bytes;
    }

    // Reads lines in Ansi until the file is done, then checks it stays done.
    static std::vector<std::string> ReadAllLines(const std::string& path, std::size_t count) {
        TextFile file;
        EXPECT_TRUE(file.OpenForReading(path));
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < count; ++i) {
            lines.push_back(file.ReadLine(TextEncoding::Ansi));
        }
        EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "");
        EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "");
        return lines;
    }

    TemporaryFolder folder_;
    const std::string dir_ = folder_.path();
};

struct WriteCase {
    const char* name;
    std::vector<std::pair<std::string, TextEncoding>> lines;
    std::string expected;
};

TEST_F(TextFileTest, WritesLinesAsBytes) {
    const auto utf8 = TextEncoding::Utf8;
    const auto ansi = TextEncoding::Ansi;
    const WriteCase cases[] = {
        {"no line", {}, ""},
        {"empty line", {{"", utf8}}, "\r\n"},
        {"two lines", {{"1,0\t87,0", utf8}, {"x", utf8}}, "1,0\t87,0\r\nx\r\n"},
        {"utf8 as is", {{"Maß €", utf8}}, "Ma\xC3\x9F \xE2\x82\xAC\r\n"},
        {"ansi latin-1 range", {{"Maß ÿ\u00A0", ansi}}, "Ma\xDF \xFF\xA0\r\n"},
        {"ansi through the code page", {{"€ ß 中", ansi}}, "\x80 \xDF ?\r\n"},
        {"zero dropped utf8", {{"ab\0cd"s, utf8}}, "abcd\r\n"},
        {"zero dropped ansi", {{"ab\0cd"s, ansi}}, "abcd\r\n"},
        {"only zero", {{"\0"s, utf8}}, "\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("out.txt");
        TextFile file;
        ASSERT_TRUE(file.CreateForWriting(path));
        for (const auto& [text, encoding] : c.lines) {
            file.WriteLine(text, encoding);
        }
        file.Close();
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(GetBytes(path), c.expected);
    }
}

TEST_F(TextFileTest, DefaultEncodingIsUtf8) {
    const std::string path = PathOf("out.txt");
    TextFile file;
    ASSERT_TRUE(file.CreateForWriting(path));
    file.WriteLine("Original-Maßstab");
    file.Close();
    EXPECT_EQ(GetBytes(path), "Original-Ma\xC3\x9Fstab\r\n");
}

TEST_F(TextFileTest, CreatingOverAnExistingFileEmptiesIt) {
    const std::string path = PathOf("old.txt");
    PutBytes(path, "earlier content\r\nsecond line\r\n");
    TextFile file;
    ASSERT_TRUE(file.CreateForWriting(path));
    file.Close();
    EXPECT_EQ(GetBytes(path), "");

    PutBytes(path, "a much longer earlier line than the new one\r\n");
    ASSERT_TRUE(file.CreateForWriting(path));
    file.WriteLine("new");
    file.Close();
    EXPECT_EQ(GetBytes(path), "new\r\n");
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(TextFileTest, ReadsLinesUpToEachTerminator) {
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
        {"bom is part of the line", "\xEF\xBB\xBFKorvane\r\n", {"ï»¿Korvane"}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("in.txt");
        PutBytes(path, c.bytes);
        EXPECT_EQ(ReadAllLines(path, c.lines.size()), c.lines);
    }
}

// The code page itself is tested on its own; here only that reading in Ansi goes through it.
TEST_F(TextFileTest, ReadsAnsiThroughTheCodePage) {
    const std::string path = PathOf("in.txt");
    PutBytes(path, "\x80|\xDF\r\n");
    TextFile file;
    ASSERT_TRUE(file.OpenForReading(path));
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "€|ß");
}

TEST_F(TextFileTest, EndOfFileStaysEvenWhenTheFileGrows) {
    const std::string path = PathOf("in.txt");
    PutBytes(path, "a");
    TextFile file;
    ASSERT_TRUE(file.OpenForReading(path));
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "a");
    PutBytes(path, "later\r\n");
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "");
}

TEST_F(TextFileTest, ReadsUtf8AsRawBytes) {
    const std::string path = PathOf("in.txt");
    PutBytes(path, "Ma\xC3\x9F\r\n\x80");
    TextFile file;
    ASSERT_TRUE(file.OpenForReading(path));
    EXPECT_EQ(file.ReadLine(TextEncoding::Utf8), "Ma\xC3\x9F");
    EXPECT_EQ(file.ReadLine(TextEncoding::Utf8), "\x80");
    EXPECT_EQ(file.ReadLine(TextEncoding::Utf8), "");
}

TEST_F(TextFileTest, ReadsAcrossBufferLoads) {
    const std::string x4095(4095, 'x');
    const std::string x4096(4096, 'x');
    const std::string long10000 = std::string(9999, 'L') + "\xDF";
    const ReadCase cases[] = {
        {"cr lf split between loads", x4095 + "\r\nnext", {x4095, "next"}},
        {"cr ends load, no lf follows", x4095 + "\rnext", {x4095, "next"}},
        {"cr ends load and file", x4095 + "\r", {x4095}},
        {"lf starts second load", x4096 + "\nnext", {x4096, "next"}},
        {"cr lf after first load", x4096 + "\r\nnext", {x4096, "next"}},
        {"line of 10000 bytes", long10000 + "\r\nend", {std::string(9999, 'L') + "ß", "end"}},
        {"line of 10000 at end", long10000, {std::string(9999, 'L') + "ß"}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("in.txt");
        PutBytes(path, c.bytes);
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
    ASSERT_GT(expected.size(), 4 * 4096u);
    const std::string path = PathOf("many.txt");
    TextFile writer;
    ASSERT_TRUE(writer.CreateForWriting(path));
    for (const std::string& line : lines) {
        writer.WriteLine(line);
    }
    writer.Close();
    EXPECT_EQ(GetBytes(path), expected);
    EXPECT_EQ(ReadAllLines(path, lines.size()), lines);
}

TEST_F(TextFileTest, WritesPiecesAroundTheBufferSizeInOrder) {
    const std::size_t sizes[] = {4093, 4094, 4095, 4096, 4097, 10000};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string big(size, 'B');
        const std::string path = PathOf("big.txt");
        TextFile file;
        ASSERT_TRUE(file.CreateForWriting(path));
        file.WriteLine("head");
        file.WriteLine(big);
        file.WriteLine("tail");
        file.WriteLine(big);
        file.Close();
        EXPECT_EQ(GetBytes(path), "head\r\n" + big + "\r\ntail\r\n" + big + "\r\n");
    }
}

struct FlushCase {
    const char* name;
    std::vector<std::size_t> textSizes;
    std::size_t onDiskBeforeClose;
};

TEST_F(TextFileTest, BufferIsWrittenOutBeforeAPieceWouldFillIt) {
    const FlushCase cases[] = {
        {"4095 bytes gathered", {4091, 0}, 0},
        {"CR LF would fill the buffer", {4092, 0}, 4094},
        {"text of 4095 stays, its CR LF would fill", {4095}, 4095},
        {"text of 4096 goes straight to the file", {4096}, 4096},
        {"big text after a small line", {10, 5000}, 12 + 5000},
    };
    for (const FlushCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("out.txt");
        std::string expected;
        TextFile file;
        ASSERT_TRUE(file.CreateForWriting(path));
        for (const std::size_t size : c.textSizes) {
            file.WriteLine(std::string(size, 'w'));
            expected += std::string(size, 'w') + "\r\n";
        }
        EXPECT_EQ(GetBytes(path).size(), c.onDiskBeforeClose);
        file.Close();
        EXPECT_EQ(GetBytes(path), expected);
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
        PutBytes(path, c.firstLine + "\r\nnext\r\n");
        TextFile file;
        ASSERT_TRUE(file.OpenForReading(path));
        EXPECT_EQ(file.ReadLine(TextEncoding::Ansi, c.keepAtMost), c.kept);
        EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "next");
        EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "");
    }
}

TEST_F(TextFileTest, BufferedLinesReachTheDiskAtClose) {
    const std::string path = PathOf("buffered.txt");
    TextFile file;
    ASSERT_TRUE(file.CreateForWriting(path));
    file.WriteLine("row");
    EXPECT_EQ(GetBytes(path), "");
    file.Close();
    EXPECT_EQ(GetBytes(path), "row\r\n");

    {
        TextFile scoped;
        ASSERT_TRUE(scoped.CreateForWriting(path));
        scoped.WriteLine("from destructor");
    }
    EXPECT_EQ(GetBytes(path), "from destructor\r\n");
}

TEST_F(TextFileTest, WriteThroughPutsEachLineOnDiskAtOnce) {
    const std::string path = PathOf("log.csv");
    TextFile file;
    file.SetWriteThrough(true);
    ASSERT_EQ(file.CreateNew(path), CreateNewOutcome::Created);
    file.WriteLine("header");
    EXPECT_EQ(GetBytes(path), "header\r\n");
    file.WriteLine("1,0\t87,0");
    EXPECT_EQ(GetBytes(path), "header\r\n1,0\t87,0\r\n");
    file.Close();
    EXPECT_EQ(GetBytes(path), "header\r\n1,0\t87,0\r\n");
}

TEST_F(TextFileTest, TurningWriteThroughOnWritesOutTheBuffer) {
    const std::string path = PathOf("log.csv");
    TextFile file;
    ASSERT_TRUE(file.CreateForWriting(path));
    file.WriteLine("buffered");
    file.SetWriteThrough(true);
    EXPECT_EQ(GetBytes(path), "buffered\r\n");
    file.WriteLine("direct");
    EXPECT_EQ(GetBytes(path), "buffered\r\ndirect\r\n");
}

// flock locks belong to the open file description, so a second open() in this process stands
// in for another running copy of the program.
TEST_F(TextFileTest, FileHeldByAnotherHolderIsLeftAlone) {
    const std::string path = PathOf("held.txt");
    const std::string bytes = "someone else's\r\ndata\r\n";
    PutBytes(path, bytes);
    const HeldLock holder(path);
    ASSERT_TRUE(holder.locked());

    TextFile file;
    EXPECT_FALSE(file.CreateForWriting(path));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.OpenForReading(path));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.CreateReplacement(path));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    EXPECT_EQ(file.CreateNew(path), CreateNewOutcome::NameTaken);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(GetBytes(path), bytes);
}

TEST_F(TextFileTest, OpenTextFileLocksOthersOutUntilClosed) {
    const std::string path = PathOf("settings.ini");
    PutBytes(path, "x\r\n");
    struct Opener {
        const char* name;
        bool (TextFile::*open)(const std::string&);
    };
    const Opener openers[] = {{"create", &TextFile::CreateForWriting},
                              {"read", &TextFile::OpenForReading},
                              {"replace", &TextFile::CreateReplacement}};
    for (const Opener& first : openers) {
        SCOPED_TRACE(first.name);
        TextFile owner;
        ASSERT_TRUE((owner.*first.open)(path));
        EXPECT_FALSE(CanLockNow(path));
        TextFile second;
        EXPECT_FALSE(second.OpenForReading(path));
        EXPECT_FALSE(second.CreateForWriting(path));
        EXPECT_FALSE(second.CreateReplacement(path));
        owner.Close();
        EXPECT_TRUE(CanLockNow(path));
    }
}

TEST_F(TextFileTest, CreateNewNeverEmptiesAnEarlierFile) {
    const std::string path = PathOf("Liste_2023-06-01_08-04-05.csv");
    TextFile file;
    ASSERT_EQ(file.CreateNew(path), CreateNewOutcome::Created);
    EXPECT_TRUE(file.IsOpen());
    TextFile second;
    EXPECT_FALSE(second.OpenForReading(path));
    file.WriteLine("header");
    file.Close();
    EXPECT_EQ(GetBytes(path), "header\r\n");

    EXPECT_EQ(file.CreateNew(path), CreateNewOutcome::NameTaken);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(GetBytes(path), "header\r\n");

    EXPECT_EQ(file.CreateNew(PathOf("missing/log.csv")), CreateNewOutcome::Failed);
    EXPECT_EQ(file.CreateNew(""), CreateNewOutcome::Failed);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(TextFileTest, MissingPathsFailAndLeaveTheFileClosed) {
    TextFile file;
    EXPECT_FALSE(file.OpenForReading(PathOf("absent.ini")));
    EXPECT_FALSE(file.IsOpen());
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "");
    file.WriteLine("goes nowhere");

    EXPECT_FALSE(file.CreateForWriting(PathOf("absent/out.txt")));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(PathOf("absent")));
    EXPECT_FALSE(file.CreateForWriting(""));
}

TEST_F(TextFileTest, OpeningAgainClosesTheEarlierFileFirst) {
    const std::string first = PathOf("first.txt");
    const std::string second = PathOf("second.txt");
    PutBytes(second, "line\r\n");
    TextFile file;
    ASSERT_TRUE(file.CreateForWriting(first));
    file.WriteLine("kept");
    ASSERT_TRUE(file.OpenForReading(second));
    EXPECT_EQ(GetBytes(first), "kept\r\n");
    const HeldLock other(first);
    EXPECT_TRUE(other.locked());
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "line");
}

TEST_F(TextFileTest, ReadAndWriteOnlyWorkInTheirOwnMode) {
    const std::string path = PathOf("in.txt");
    PutBytes(path, "a\r\nb\r\n");
    TextFile file;
    ASSERT_TRUE(file.OpenForReading(path));
    file.WriteLine("not written");
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "a");
    file.SetWriteThrough(true);
    file.WriteLine("not written either");
    file.Close();
    EXPECT_EQ(GetBytes(path), "a\r\nb\r\n");

    ASSERT_TRUE(file.CreateForWriting(path));
    file.WriteLine("w");
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "");
    file.Close();
    EXPECT_EQ(GetBytes(path), "w\r\n");
}

TEST_F(TextFileTest, DirectoryIsNeitherReadNorCreated) {
    TextFile file;
    EXPECT_FALSE(file.OpenForReading(dir_));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.CreateForWriting(dir_));
    EXPECT_FALSE(file.CreateReplacement(dir_));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(std::filesystem::is_directory(dir_));
}

// Only regular files are opened, and open() never blocks: a FIFO without a writer would hang it,
// and a device holds nothing that is ours to read or write.
TEST_F(TextFileTest, FifosAndDevicesAreNeitherReadNorWritten) {
    const std::string fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/full"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        TextFile file;
        EXPECT_FALSE(file.OpenForReading(path));
        EXPECT_EQ(errno, EINVAL);
        EXPECT_FALSE(file.CreateForWriting(path));
        EXPECT_FALSE(file.CreateReplacement(path));
        EXPECT_FALSE(file.IsOpen());
    }
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(std::filesystem::exists(fifo + ".new"));
}

TEST_F(TextFileTest, AReplacementTakesTheFilesPlaceOnlyWhenCommitted) {
    const std::string path = PathOf("settings.ini");
    PutBytes(path, "earlier\r\n");
    ::chmod(path.c_str(), 0640);
    TextFile file;
    ASSERT_TRUE(file.CreateReplacement(path));
    EXPECT_TRUE(file.WriteLine("dropped"));
    file.Close();
    EXPECT_EQ(GetBytes(path), "earlier\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));

    ASSERT_TRUE(file.CreateReplacement(path));
    EXPECT_TRUE(file.WriteLine(std::string(5000, 'x')));  // more than one buffer load
    EXPECT_TRUE(file.WriteLine("new"));
    EXPECT_EQ(GetBytes(path), "earlier\r\n");
    EXPECT_TRUE(file.CommitReplacement());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(GetBytes(path), std::string(5000, 'x') + "\r\nnew\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the new file keeps the old one's permissions";
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));

    // Without an earlier file the replacement simply creates it.
    const std::string fresh = PathOf("fresh.ini");
    ASSERT_TRUE(file.CreateReplacement(fresh));
    file.WriteLine("first");
    EXPECT_TRUE(file.CommitReplacement());
    EXPECT_EQ(GetBytes(fresh), "first\r\n");
    EXPECT_FALSE(file.CreateReplacement(PathOf("missing/x.ini")));

    // A file reached through a symbolic link keeps the link; the file it names is replaced.
    const std::string link = PathOf("link.ini");
    std::filesystem::create_symlink(fresh, link);
    ASSERT_TRUE(file.CreateReplacement(link));
    file.WriteLine("through the link");
    EXPECT_TRUE(file.CommitReplacement());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(GetBytes(fresh), "through the link\r\n");
}

// Root ignores permission bits, so these cases run as an unprivileged user: with root's rights
// they could not fail for the reason they test. The files are the unprivileged user's own, made
// in a folder open to all; the bytes are read back by the test itself.
int MakeFileWithMode(const std::string& path, const std::string& bytes, mode_t mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        return 10;
    }
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return written && ::chmod(path.c_str(), mode) == 0 ? 0 : 11;
}

TEST_F(TextFileTest, WriteOnlyFileIsCreatedWithoutReadAccess) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    const std::string path = PathOf("write_only.txt");
    const int result = AsUnprivilegedUser([&] {
        if (const int made = MakeFileWithMode(path, "old\r\n", 0200); made != 0) {
            return made;
        }
        if (::access(path.c_str(), R_OK) == 0) {
            return 12;  // read access after all: the fallback would not be needed
        }
        TextFile file;
        if (!file.CreateForWriting(path)) {
            return 1;
        }
        file.WriteLine("new");
        file.Close();
        return 0;
    });
    EXPECT_EQ(result, 0) << "1: not created; 10-12: the write-only file could not be set up";
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(GetBytes(path), "new\r\n");
}

TEST_F(TextFileTest, FilesWithoutAccessFailAndKeepTheirBytes) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    const std::string readOnly = PathOf("read_only.txt");
    const std::string noAccess = PathOf("no_access.txt");
    const int result = AsUnprivilegedUser([&] {
        if (const int made = MakeFileWithMode(readOnly, "keep\r\n", 0400); made != 0) {
            return made;
        }
        if (const int made = MakeFileWithMode(noAccess, "keep\r\n", 0000); made != 0) {
            return made;
        }
        TextFile file;
        if (file.CreateForWriting(readOnly)) {
            return 1;
        }
        if (file.OpenForReading(noAccess)) {
            return 2;
        }
        return file.IsOpen() ? 3 : 0;
    });
    EXPECT_EQ(result, 0) << "1: read-only file created; 2: unreadable file opened; 3: left open";
    ASSERT_EQ(::chmod(readOnly.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(noAccess.c_str(), 0600), 0);
    EXPECT_EQ(GetBytes(readOnly), "keep\r\n");
    EXPECT_EQ(GetBytes(noAccess), "keep\r\n");
}

}  // namespace
