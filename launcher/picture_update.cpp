#include "launcher/picture_update.h"

#include <cstdint>

#include "files/file_replacement.h"
#include "files/native_file.h"
#include "files/picture_names.h"
#include "launcher/launcher_system.h"
#include "launcher/sha256.h"

namespace {

constexpr std::size_t kChecksumDigits = 64;
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

char LowerHexDigit(char c) {
    return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the list line names `name` with the checksum `sum`.
bool LineLists(std::string_view line, std::string_view name, std::string_view sum) {
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') {
        return false;
    }
    const std::size_t end = line.find_first_of(kBlanks);
    if (end != kChecksumDigits || sum.size() != kChecksumDigits) {
        return false;
    }
    for (std::size_t i = 0; i < kChecksumDigits; ++i) {
        if (LowerHexDigit(line[i]) != sum[i]) {
            return false;
        }
    }
    std::string_view listed = Trimmed(line.substr(end));
    if (!listed.empty() && listed.front() == '*') {
        listed.remove_prefix(1);
    }
    return listed == name;
}

// The checksum of the file's bytes, or empty when the file cannot be read whole.
std::string ChecksumOf(const std::string& path) {
    NativeFile file;
    if (file.OpenSharedForReading(path) != FileError::None) {
        return {};
    }
    Sha256 sum;
    char chunk[16384];
    for (;;) {
        const std::ptrdiff_t got = file.Read(chunk, sizeof chunk);
        if (got < 0) {
            return {};
        }
        if (got == 0) {
            return sum.FinishHex();
        }
        sum.Add({chunk, static_cast<std::size_t>(got)});
    }
}

// The whole file, or false when it cannot be read.
bool ReadAll(const std::string& path, std::string& bytes) {
    NativeFile file;
    if (file.OpenSharedForReading(path) != FileError::None) {
        return false;
    }
    bytes.clear();
    char chunk[16384];
    for (;;) {
        const std::ptrdiff_t got = file.Read(chunk, sizeof chunk);
        if (got <= 0) {
            return got == 0;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

// Puts the bytes of `from` in the place of `to` in one step, so that `to` is never seen half
// written.
bool CopyInto(const std::string& from, const std::string& to) {
    std::string bytes;
    if (!ReadAll(from, bytes)) {
        return false;
    }
    FileReplacement replacement;
    NativeFile into;
    if (!replacement.Begin(to, into)) {
        return false;
    }
    if (into.WriteAll(bytes.data(), bytes.size()) != bytes.size()) {
        replacement.Abandon(into);
        return false;
    }
    return replacement.Commit(into, bytes.size());
}

// Whether the user's copy of a picture is to be replaced by the installed one: only a plain file
// that is, byte for byte, another picture of that name that some version installed.
bool ReplacesCopy(const std::string& copy, const std::string& installed, const std::string& name,
                  const std::string& list) {
    if (KindOfEntry(copy) != EntryKind::File) {
        return false;
    }
    const std::string sum = ChecksumOf(copy);
    // A copy that cannot be read is no copy we may replace.
    return !sum.empty() && sum != ChecksumOf(installed) && ListsShippedPicture(list, name, sum);
}

}  // namespace

bool ListsShippedPicture(std::string_view list, std::string_view name, std::string_view sum) {
    while (!list.empty()) {
        const std::size_t end = list.find('\n');
        if (LineLists(list.substr(0, end), name, sum)) {
            return true;
        }
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    }
    return false;
}

std::vector<PictureFailure> UpdatePictures(const PictureFolders& folders,
                                           const std::vector<std::string>& names) {
    // Without the list no picture counts as shipped: missing ones are still copied.
    std::string list;
    if (!ReadAll(folders.checksums, list)) {
        list.clear();
    }
    std::vector<PictureFailure> failures;
    for (const std::string& name : names) {
        const std::string installed = folders.installed + "/" + name;
        const std::string copy = folders.user + "/" + name;
        if (KindOfEntry(copy) != EntryKind::Missing && !ReplacesCopy(copy, installed, name, list)) {
            continue;
        }
        TakeLastSystemError();
        if (!CopyInto(installed, copy)) {
            failures.push_back({name, TakeLastSystemError()});
        }
    }
    return failures;
}

std::vector<std::string> ProgramPictureNames() {
    constexpr std::string_view kFolder = "Assets/";
    std::vector<std::string> names;
    names.reserve(kPictureFiles.size());
    for (const std::string_view file : kPictureFiles) {
        names.emplace_back(file.substr(kFolder.size()));
    }
    return names;
}
