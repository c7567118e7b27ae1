// The settings file while another program holds it for a moment, as a virus scanner, the search
// indexer or a sync tool does right after a file was written: a brief hold is waited out, so the
// ratio arrives; a long one (another running copy) is refused after about a second, and the old
// file stays whole with no new file left beside it. The other program is a real process; the
// hooks in the file code's Win32 calls only say when our side has met its hold.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "file_test_support.h"
#include "files/settings_file.h"
#include "holding_program_windows.h"
#include "win32_faults_windows.h"

namespace {

const std::string kNewSettings = std::string(kSettingsFilePath) + ".new";

// The one place where the other program holds a file: which file, and from which step of ours on.
struct Hold {
    const char* name;
    std::string path;
    bool fromTheRenameOn;  // else from before our first step
};

class HeldByAnotherProgram : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory("Assets");
        WriteFileBytes(kSettingsFilePath, SettingsBytes("1", "87"));
    }
    void TearDown() override { win32Faults = Win32Faults{}; }

    // Lets the other program take the file at the hold's moment.
    void Arrange(const Hold& hold, HoldingProgram& other) {
        if (!hold.fromTheRenameOn) {
            other.Take();
            return;
        }
        win32Faults.beforeRename = [this, &other] {
            if (!other.holding() && refusals_ == 0) {
                other.Take();
            }
        };
    }

    // Counts each time the system refused us the file, and lets the other program go on the
    // second when the hold is brief: a hold that outlasts our first try again too.
    void CountRefusals(HoldingProgram& other, bool brief) {
        win32Faults.afterRefusal = [this, &other, brief](DWORD) {
            if (++refusals_ == 2 && brief) {
                other.Release();
            }
        };
    }

    ScopedWorkingDirectory folder_;
    int refusals_ = 0;
};

const Hold kHolds[] = {
    {"the settings file, before the save", kSettingsFilePath, false},
    {"a new file left beside it, being read", kNewSettings, false},
    {"the settings file, just before the rename", kSettingsFilePath, true},
};

TEST_F(HeldByAnotherProgram, ABriefHoldIsWaitedOutAndTheRatioArrives) {
    for (const Hold& hold : kHolds) {
        SCOPED_TRACE(hold.name);
        WriteFileBytes(kSettingsFilePath, SettingsBytes("1", "87"));
        if (hold.path == kNewSettings) {
            WriteFileBytes(kNewSettings, "Korvane Init File\r\n");
        }
        refusals_ = 0;
        {
            HoldingProgram other(hold.path);
            Arrange(hold, other);
            CountRefusals(other, true);
            SaveSettings(ScaleState{22.5f, 160.0f, 0.0f, 0.0f});
            win32Faults = Win32Faults{};
        }
        EXPECT_GE(refusals_, 2) << "the control: the save met the other program's hold";
        EXPECT_EQ(ReadFileBytes(kSettingsFilePath), SettingsBytes("22.5", "160"));
        EXPECT_FALSE(FileExists(kNewSettings));
    }
}

TEST_F(HeldByAnotherProgram, ABriefHoldIsWaitedOutWhenTheRatioIsLoaded) {
    WriteFileBytes(kSettingsFilePath, SettingsBytes("22.5", "160"));
    HoldingProgram other(kSettingsFilePath);
    other.Take();
    CountRefusals(other, true);
    ScaleState loaded;
    EXPECT_EQ(LoadSettings(loaded), SettingsSource::File);
    EXPECT_GE(refusals_, 2) << "the control: the load met the other program's hold";
    EXPECT_EQ(loaded.originalScale, 22.5f);
    EXPECT_EQ(loaded.modelScale, 160.0f);
}

// Another running copy holds the file for as long as it runs: the program gives up after about
// a second, so that it still ends within about two, and changes nothing.
TEST_F(HeldByAnotherProgram, ALongHoldIsRefusedSoonAndLeavesTheOldFileWhole) {
    constexpr auto kGenerousBound = std::chrono::seconds(5);
    for (const Hold& hold : kHolds) {
        SCOPED_TRACE(hold.name);
        WriteFileBytes(kSettingsFilePath, SettingsBytes("1", "87"));
        const bool leftover = hold.path == kNewSettings;
        if (leftover) {
            WriteFileBytes(kNewSettings, "Korvane Init File\r\n");
        }
        refusals_ = 0;
        std::chrono::steady_clock::duration took{};
        {
            HoldingProgram other(hold.path);
            Arrange(hold, other);
            CountRefusals(other, false);
            const auto start = std::chrono::steady_clock::now();
            SaveSettings(ScaleState{22.5f, 160.0f, 0.0f, 0.0f});
            took = std::chrono::steady_clock::now() - start;
            win32Faults = Win32Faults{};
            EXPECT_TRUE(other.holding()) << "the other program held the file all along";
        }
        EXPECT_GE(refusals_, 1);
        EXPECT_LT(took, kGenerousBound);
        EXPECT_EQ(ReadFileBytes(kSettingsFilePath), SettingsBytes("1", "87"));
        // Another program's file is not ours to remove; our own new file is gone.
        EXPECT_EQ(FileExists(kNewSettings), leftover);
        std::filesystem::remove(kNewSettings);
    }
}

TEST_F(HeldByAnotherProgram, ALongHoldWhenTheRatioIsLoadedGivesTheDefaultsSoon) {
    WriteFileBytes(kSettingsFilePath, SettingsBytes("22.5", "160"));
    HoldingProgram other(kSettingsFilePath);
    other.Take();
    const auto start = std::chrono::steady_clock::now();
    ScaleState loaded;
    EXPECT_EQ(LoadSettings(loaded), SettingsSource::Unreadable);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(loaded.originalScale, 1.0f);
    EXPECT_EQ(loaded.modelScale, 87.0f);
}

}  // namespace
