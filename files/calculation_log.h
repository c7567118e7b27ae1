#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "conversion/numbers/scale_state.h"
#include "files/text_file.h"

// The log of conversions: open from StartLogging to StopLogging, one TAB-separated row per
// conversion, each row handed to the system as it is written so that nothing is lost to a crash,
// and then to the disk (MakeLogDurable) so that nothing is lost to a power cut. The file only
// ever holds whole lines: a row that cannot be written whole is taken back, and logging stops.
struct CalculationLog {
    TextFile file;
};

inline constexpr const char* kLogNameMask = "Liste_%yyyy-%mm-%dd_%hh-%ii-%ss.csv";
inline constexpr const char* kLogHeaderLine =
    "Original-Maßstab\tModell-Maßstab\tOriginal-Maß\tModell-Maß";

// Shows the person the name of the log just created and returns once they have read it. The log
// does not show it itself, so that it stays free of any window.
using LogNoticeStep = std::function<void(const std::string& fileName)>;

// Whether a log is open.
bool IsLogging(const CalculationLog& log);

// Creates a new log named after the local date and time now, hands its name to showNotice, and
// then writes the header, so that no row can come before it while the notice shows. If the file
// cannot be created, logging stays off and showNotice is not called. A name that is taken is
// never emptied: "_2", "_3", … is added. A log whose header cannot be written is removed again,
// and logging stays off.
void StartLogging(CalculationLog& log, const LogNoticeStep& showNotice);

// StartLogging for a given moment, in seconds since the epoch.
void StartLoggingAt(CalculationLog& log, const LogNoticeStep& showNotice,
                    std::int64_t secondsSinceEpoch);

// Closes the log if it is open.
void StopLogging(CalculationLog& log);

// Writes the row of the four values if a log is open. If the row cannot be written whole, it is
// taken back and the log is closed (IsLogging turns false); nothing is shown.
void AppendLogRow(CalculationLog& log, const ScaleState& state);

// Hands the rows written so far to the disk. Called after the result is on the screen, so that
// the person does not wait for the disk. If that fails, the log is closed.
void MakeLogDurable(CalculationLog& log);

// The row of the four values, with decimal commas, without line end.
std::string LogRow(const ScaleState& state);
