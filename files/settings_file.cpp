#include "files/settings_file.h"

#include "conversion/numbers/number_form.h"
#include "conversion/numbers/number_text.h"
#include "files/text_file.h"

namespace {

constexpr const char* kHeaderLine = "Korvane Init File";
constexpr const char* kOriginalScaleKey = "Original-Scale:";
constexpr const char* kModelScaleKey = "Model-Scale:";

// No line of a readable settings file comes near this length. Keeping at most this much of a
// line bounds the memory a damaged file can take. It changes no outcome for any line shorter
// than this, and no key comparison at all (a longer line never equals a key); only a value line
// whose number itself runs past 64 KiB (say, of leading zeros) is read from its first 64 KiB.
constexpr std::size_t kLongestKeptLine = 64 * 1024;

std::string ReadSettingsLine(TextFile& file) {
    return file.ReadLine(TextEncoding::Ansi, kLongestKeptLine);
}

void SetDefaultRatio(ScaleState& state) {
    state.originalScale = kDefaultOriginalScale;
    state.modelScale = kDefaultModelScale;
}

}  // namespace

SettingsSource LoadSettings(ScaleState& state) {
    SetDefaultRatio(state);
    TextFile file;
    const FileError opened = file.OpenForReading(kSettingsFilePath);
    if (opened != FileError::None) {
        return opened == FileError::NoSuchFile ? SettingsSource::NoFile
                                               : SettingsSource::Unreadable;
    }
    if (ReadSettingsLine(file) != kHeaderLine) {
        return file.ReadFailed() ? SettingsSource::Unreadable : SettingsSource::File;
    }
    // Each key is looked for only at the one place where it belongs; a key that is not there
    // leaves its default, and the next key is compared with the line that stood in its place.
    if (ReadSettingsLine(file) == kOriginalScaleKey) {
        state.originalScale = ParseDecimal(ReadSettingsLine(file));
    }
    if (ReadSettingsLine(file) == kModelScaleKey) {
        state.modelScale = ParseDecimal(ReadSettingsLine(file));
    }
    if (file.ReadFailed()) {
        // The defaults, not a ratio pieced together from the lines before the failure.
        SetDefaultRatio(state);
        return SettingsSource::Unreadable;
    }
    return SettingsSource::File;
}

void SaveSettings(const ScaleState& state) {
    TextFile file;
    if (!file.CreateReplacement(kSettingsFilePath)) {
        return;
    }
    file.WriteLine(kHeaderLine);
    file.WriteLine(kOriginalScaleKey);
    file.WriteLine(FormatShortest(state.originalScale), TextEncoding::Ansi);
    file.WriteLine(kModelScaleKey);
    file.WriteLine(FormatShortest(state.modelScale), TextEncoding::Ansi);
    file.CommitReplacement();
}
