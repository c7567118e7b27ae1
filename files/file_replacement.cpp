#include "files/file_replacement.h"

#include <utility>

namespace {

constexpr const char* kNewFileSuffix = ".new";

}  // namespace

bool FileReplacement::Begin(const std::string& path, NativeFile& into) {
    End();
    into.Close();
    const std::string target = ReplacementSteps::ResolvedPath(path);
    const FileError held = ReplacementSteps::HoldCurrent(target, current_);
    if (held != FileError::None && held != FileError::NoSuchFile) {
        return false;
    }
    const std::string newPath = target + kNewFileSuffix;
    const FileError taken = ReplacementSteps::TakeNew(newPath, into);
    if (taken != FileError::None) {
        // A folder that allows no new file: the existing file, which we may write, is rewritten
        // in place, without emptying it first.
        if (!current_.IsOpen() || taken != FileError::NotAllowed) {
            current_.Close();
            return false;
        }
        into = std::move(current_);
        targetPath_ = target;
        newPath_.clear();
        active_ = true;
        return true;
    }
    ReplacementSteps::CopyPermissions(current_, into);
    targetPath_ = target;
    newPath_ = newPath;
    active_ = true;
    return true;
}

bool FileReplacement::Commit(NativeFile& into, std::uint64_t writtenBytes) {
    if (!active_ || !into.IsOpen()) {
        Abandon(into);
        return false;
    }
    bool done;
    if (newPath_.empty()) {
        // In place, the earlier content may be longer than the new one: its tail is cut off.
        done = into.TruncateTo(writtenBytes) && into.SyncAll();
        into.Close();
    } else if (into.SyncAll()) {
        done = ReplacementSteps::MoveOver(into, newPath_, current_, targetPath_);
    } else {
        Abandon(into);
        return false;
    }
    End();
    return done;
}

void FileReplacement::Abandon(NativeFile& into) {
    if (active_ && !newPath_.empty()) {
        into.CloseAndRemoveIfNamedBy(newPath_);
    }
    into.Close();
    End();
}

bool FileReplacement::IsActive() const {
    return active_;
}

void FileReplacement::End() {
    current_.Close();
    targetPath_.clear();
    newPath_.clear();
    active_ = false;
}
