// The calculation log on every system: its name, its header and rows, and the earlier logs it
// never touches.
#include "files/calculation_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "scoped_time_zone.h"

namespace {

namespace fs = std::filesystem;

// 4F 72 69 … 4D 61 C3 9F 0D 0A: the header in UTF-8, each "ß" as C3 9F.
const std::string kHeaderBytes =
    "Original-Ma"
    "\xC3\x9F"
    "stab\tModell-Ma"
    "\xC3\x9F"
    "stab\tOriginal-Ma"
    "\xC3\x9F"
    "\tModell-Ma"
    "\xC3\x9F"
    "\r\n";

// 2025-03-03 19:05:09 UTC.
constexpr std::int64_t kEvening = 1741028709;
const std::string kEveningName = "Liste_2025-03-03_19-05-09.csv";

const float kInfinity = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Every file in the current directory with its bytes.
std::map<std::string, std::string> FilesHere() {
    std::map<std::string, std::string> files;
    // Without throwing: the current directory may have been taken away on purpose.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(".", error)) {
        const std::string name = entry.path().filename().string();
        files[name] = entry.is_regular_file() ? ReadFileBytes(name) : "<not a file>";
    }
    return files;
}

// Every file in the current directory with its size, which can be asked while the log is held.
std::map<std::string, std::uint64_t> SizesHere() {
    std::map<std::string, std::uint64_t> sizes;
    for (const auto& [name, bytes] : FilesHere()) {
        sizes[name] = SizeOnDisk(name);
    }
    return sizes;
}

struct SeenNotice {
    std::string fileName;
    std::map<std::string, std::uint64_t> filesMeanwhile;
};

// Stands in for the window's notice: records the name it is handed and what is on the disk while
// the person would be reading it.
class NoticeRecorder {
  public:
    LogNoticeStep Step() {
        return [this](const std::string& fileName) { seen.push_back({fileName, SizesHere()}); };
    }
    std::vector<SeenNotice> seen;
};

// The log's name comes from the local clock, so each test fixes the zone and restores it after.
// The log is written in the current folder, whose name needs more than a code page.
class CalculationLogTest : public ::testing::Test {
  protected:
    static void UseZone(const char* zone) { ScopedTimeZone::Use(zone); }

    ScopedTimeZone zone_{"UTC"};
    ScopedWorkingDirectory dir_{kUmlautFolder};
    CalculationLog log_;
};

struct RowCase {
    const char* name;
    ScaleState state;
    const char* row;
};

TEST(LogRow, JoinsFourNumbersWithTabsAndDecimalCommas) {
    // clang-format off
    const RowCase cases[] = {
        {"100 at 1 : 87",      {1, 87, 100, 100.0f / 87.0f},   "1,0\t87,0\t100,00\t1,15"},
        {"zeros kept",         {22.5f, 1, 0, 0},                "22,5\t1,0\t0,00\t0,00"},
        {"no grouping",        {1, 1, 1234567, 1234567},        "1,0\t1,0\t1234567,00\t1234567,00"},
        {"negative from file", {-2, 87, 1, 0},                  "-2,0\t87,0\t1,00\t0,00"},
        // The words of values that are not finite hold no "." and pass as they are.
        {"infinite result",    {1, 0, 250, kInfinity},          "1,0\t0,0\t250,00\t+Infinity"},
        {"undefined result",   {1, 0, 0, kNaN},                 "1,0\t0,0\t0,00\tNaN"},
        {"minus infinity",     {-kInfinity, 87, 0, 0},          "-Infinity\t87,0\t0,00\t0,00"},
    };
    // clang-format on
    for (const RowCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LogRow(row.state), row.row);
    }
}

TEST_F(CalculationLogTest, NamesTheLogAfterTheLocalMomentOfTheStart) {
    struct NameCase {
        const char* name;
        const char* zone;
        std::int64_t moment;
        const char* fileName;  // "": no log
    };
    // clang-format off
    const NameCase cases[] = {
        {"24-hour clock",         "UTC",    kEvening,                   "Liste_2025-03-03_19-05-09.csv"},
        {"local, not UTC",        "XYZ-2",  kEvening,                   "Liste_2025-03-03_21-05-09.csv"},
        {"first second of 1970",  "UTC",    0,                          "Liste_1970-01-01_00-00-00.csv"},
        {"past 32-bit time",      "UTC",    2147483648,                 "Liste_2038-01-19_03-14-08.csv"},
        {"year 2100",             "UTC",    4102444800,                 "Liste_2100-01-01_00-00-00.csv"},
        {"last second of 9999",   "UTC",    253402300799,               kLocalTimeReachesYear9999 ? "Liste_9999-12-31_23-59-59.csv" : ""},
        // A moment whose four-digit year cannot name it creates nothing.
        {"before 1970",           "UTC",    -1,                         ""},
        {"locally before 1970",   "XYZ+1",  0,                          ""},
        {"year 10000",            "UTC",    253402300800,               ""},
        {"beyond any calendar",   "UTC",    std::numeric_limits<std::int64_t>::max(), ""},
    };
    // clang-format on
    for (const NameCase& row : cases) {
        SCOPED_TRACE(row.name);
        ScopedWorkingDirectory here;
        UseZone(row.zone);
        const std::string fileName = row.fileName;
        NoticeRecorder notices;
        StartLoggingAt(log_, notices.Step(), row.moment);
        EXPECT_EQ(IsLogging(log_), !fileName.empty());
        StopLogging(log_);
        if (fileName.empty()) {
            EXPECT_TRUE(FilesHere().empty());
            EXPECT_TRUE(notices.seen.empty());
        } else {
            EXPECT_EQ(FilesHere(), (std::map<std::string, std::string>{{fileName, kHeaderBytes}}));
            ASSERT_EQ(notices.seen.size(), 1u);
            EXPECT_EQ(notices.seen[0].fileName, fileName);
        }
    }
}

TEST_F(CalculationLogTest, WritesTheHeaderAfterTheNoticeAndEachRowAsItComes) {
    NoticeRecorder notices;
    StartLoggingAt(log_, notices.Step(), kEvening);
    ASSERT_TRUE(IsLogging(log_));
    ASSERT_EQ(notices.seen.size(), 1u);
    // The file is there, empty, while the notice shows, so no row can come before the header.
    EXPECT_EQ(notices.seen[0].filesMeanwhile,
              (std::map<std::string, std::uint64_t>{{kEveningName, 0}}));
    ASSERT_EQ(kHeaderBytes.size(), 61u);
    EXPECT_EQ(SizeOnDisk(kEveningName), 61u);
    EXPECT_FALSE(CanLockNow(kEveningName)) << "held while logging";

    // 31 2C 30 09 38 37 2C 30 09 31 30 30 2C 30 30 09 31 2C 31 35 0D 0A
    const std::string row = "1,0\t87,0\t100,00\t1,15\r\n";
    ASSERT_EQ(row.size(), 22u);
    AppendLogRow(log_, ScaleState{1, 87, 100, 100.0f / 87.0f});
    // On disk before the log is closed, so that a crash loses no row.
    EXPECT_EQ(SizeOnDisk(kEveningName), 61u + 22u);
    AppendLogRow(log_, ScaleState{1, 0, 250, kInfinity});
    const std::string second = "1,0\t0,0\t250,00\t+Infinity\r\n";
    EXPECT_EQ(SizeOnDisk(kEveningName), (kHeaderBytes + row + second).size());

    StopLogging(log_);
    EXPECT_FALSE(IsLogging(log_));
    AppendLogRow(log_, ScaleState{});
    StopLogging(log_);
    EXPECT_EQ(FilesHere(),
              (std::map<std::string, std::string>{{kEveningName, kHeaderBytes + row + second}}));
    EXPECT_EQ(notices.seen.size(), 1u);
}

TEST_F(CalculationLogTest, StartAndStopWithoutARowLeaveTheHeaderOnly) {
    NoticeRecorder notices;
    StartLoggingAt(log_, notices.Step(), kEvening);
    StopLogging(log_);
    EXPECT_EQ(FilesHere(), (std::map<std::string, std::string>{{kEveningName, kHeaderBytes}}));
}

TEST_F(CalculationLogTest, WhileOffNothingIsWritten) {
    NoticeRecorder notices;
    AppendLogRow(log_, ScaleState{1, 87, 100, 1.15f});
    StopLogging(log_);
    EXPECT_FALSE(IsLogging(log_));
    EXPECT_TRUE(FilesHere().empty());
    EXPECT_TRUE(notices.seen.empty());
}

TEST_F(CalculationLogTest, StartsInOneSecondKeepEveryLog) {
    NoticeRecorder notices;
    const std::string rowA = "1,0\t87,0\t100,00\t1,15\r\n";
    const std::string rowB = "1,0\t160,0\t3200,00\t20,00\r\n";
    StartLoggingAt(log_, notices.Step(), kEvening);
    AppendLogRow(log_, ScaleState{1, 87, 100, 100.0f / 87.0f});
    StopLogging(log_);
    StartLoggingAt(log_, notices.Step(), kEvening);
    AppendLogRow(log_, ScaleState{1, 160, 3200, 20});
    StopLogging(log_);
    StartLoggingAt(log_, notices.Step(), kEvening);
    StopLogging(log_);

    EXPECT_EQ(FilesHere(), (std::map<std::string, std::string>{
                               {"Liste_2025-03-03_19-05-09.csv", kHeaderBytes + rowA},
                               {"Liste_2025-03-03_19-05-09_2.csv", kHeaderBytes + rowB},
                               {"Liste_2025-03-03_19-05-09_3.csv", kHeaderBytes},
                           }));
    ASSERT_EQ(notices.seen.size(), 3u);
    EXPECT_EQ(notices.seen[0].fileName, "Liste_2025-03-03_19-05-09.csv");
    EXPECT_EQ(notices.seen[1].fileName, "Liste_2025-03-03_19-05-09_2.csv");
    EXPECT_EQ(notices.seen[2].fileName, "Liste_2025-03-03_19-05-09_3.csv");
}

TEST_F(CalculationLogTest, AFileOfTheSameNameIsLeftAlone) {
    WriteFileBytes(kEveningName, "keep\r\n");
    NoticeRecorder notices;
    StartLoggingAt(log_, notices.Step(), kEvening);
    AppendLogRow(log_, ScaleState{22.5f, 1, 2, 45});
    StopLogging(log_);
    EXPECT_EQ(FilesHere(),
              (std::map<std::string, std::string>{
                  {kEveningName, "keep\r\n"},
                  {"Liste_2025-03-03_19-05-09_2.csv", kHeaderBytes + "22,5\t1,0\t2,00\t45,00\r\n"},
              }));
    ASSERT_EQ(notices.seen.size(), 1u);
    EXPECT_EQ(notices.seen[0].fileName, "Liste_2025-03-03_19-05-09_2.csv");
}

}  // namespace
