#include "files/calculation_log.h"

#include <ctime>

#include "conversion/numbers/number_form.h"
#include "files/date_mask.h"

namespace {

// Enough for every start within one second; beyond it the start fails like any other create.
constexpr int kMostNamesTried = 1000;

std::string NumberedName(const std::string& name, int number) {
    if (number == 1) {
        return name;
    }
    const std::size_t dot = name.rfind('.');
    return name.substr(0, dot) + "_" + std::to_string(number) + name.substr(dot);
}

// Creates the log under the first free name, so that an earlier log of the same second (or of
// a repeated hour when the clock goes back) is never emptied. Returns the name used, or "".
std::string CreateUnderFreeName(TextFile& file, const std::string& name) {
    for (int number = 1; number <= kMostNamesTried; ++number) {
        std::string candidate = NumberedName(name, number);
        switch (file.CreateNew(candidate)) {
            case CreateNewOutcome::Created:
                return candidate;
            case CreateNewOutcome::NameTaken:
                continue;
            case CreateNewOutcome::Failed:
                return "";
        }
    }
    return "";
}

}  // namespace

bool IsLogging(const CalculationLog& log) {
    return log.file.IsOpen();
}

void StartLogging(CalculationLog& log, const LogNoticeStep& showNotice) {
    StartLoggingAt(log, showNotice, static_cast<std::int64_t>(std::time(nullptr)));
}

void StartLoggingAt(CalculationLog& log, const LogNoticeStep& showNotice,
                    std::int64_t secondsSinceEpoch) {
    const std::string name = ExpandDateMask(kLogNameMask, LocalMomentOf(secondsSinceEpoch));
    if (name.empty()) {
        return;
    }
    const std::string used = CreateUnderFreeName(log.file, name);
    if (used.empty()) {
        return;
    }
    log.file.SetWriteThrough(true);
    showNotice(used);
    // The new name is made durable with the header, so that a power cut cannot take the log away.
    if (!log.file.WriteLine(kLogHeaderLine) || !log.file.Sync() || !SyncFolderOf(used)) {
        log.file.CloseAndRemove();
    }
}

void StopLogging(CalculationLog& log) {
    log.file.Close();
}

void AppendLogRow(CalculationLog& log, const ScaleState& state) {
    if (IsLogging(log) && !log.file.WriteLine(LogRow(state))) {
        StopLogging(log);
    }
}

void MakeLogDurable(CalculationLog& log) {
    if (IsLogging(log) && !log.file.Sync()) {
        StopLogging(log);
    }
}

std::string LogRow(const ScaleState& state) {
    return FormatFieldValue(state.originalScale, kScaleDecimals) + "\t" +
           FormatFieldValue(state.modelScale, kScaleDecimals) + "\t" +
           FormatFieldValue(state.originalSize, kSizeDecimals) + "\t" +
           FormatFieldValue(state.modelSize, kSizeDecimals);
}
