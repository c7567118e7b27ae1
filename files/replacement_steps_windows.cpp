#include <windows.h>

#include "files/file_handle_windows.h"
#include "files/native_file.h"

// The steps of replacing the settings file on Windows. A file held without sharing cannot be
// renamed under another copy's feet, so no second look at the name is needed, and it cannot be
// renamed over either, which is why both files are closed before the move.

using namespace windows_file;

std::string ReplacementSteps::ResolvedPath(const std::string& path) {
    return path;
}

FileError ReplacementSteps::HoldCurrent(const std::string& path, NativeFile& file) {
    file.Close();
    // Held from the open on: no other copy can rename its own replacement over it meanwhile, so
    // the file under the name is the file held, and no second look is needed.
    HANDLE handle;
    const FileError error = OpenHeldForWriting(path, WriteOpen::Existing, handle);
    file.native_ = AsNative(handle);
    return error;
}

FileError ReplacementSteps::TakeNew(const std::string& newPath, NativeFile& file) {
    file.Close();
    HANDLE handle;
    const FileError error = OpenHeldForWriting(newPath, WriteOpen::NewOrEmptied, handle);
    file.native_ = AsNative(handle);
    return error;
}

void ReplacementSteps::CopyPermissions(const NativeFile&, NativeFile&) {
    // A new file takes the rights of its folder, as the file it replaces had them.
}

bool ReplacementSteps::MoveOver(NativeFile& newFile, const std::string& newPath,
                                NativeFile& current, const std::string& targetPath) {
    // A file open without sharing cannot be renamed, nor renamed over: both are closed first.
    newFile.Close();
    current.Close();
    const std::wstring from = WidePath(newPath);
    const std::wstring to = WidePath(targetPath);
    if (from.empty() || to.empty()) {
        return false;
    }
    // One step that leaves either the old file or the new one under the name, and returns only
    // once the move is on the disk.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
        0) {
        return true;
    }
    DeleteFileW(from.c_str());
    return false;
}
