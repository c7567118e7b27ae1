#include <windows.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "files/file_handle_windows.h"
#include "files/native_file.h"

// The steps of replacing the settings file on Windows. A file held without sharing cannot be
// renamed under another copy's feet, so no second look at the name is needed, and it cannot be
// renamed over either, which is why the old file is closed before the move.

using namespace windows_file;

namespace {

// The class FileRenameInfoEx of SetFileInformationByHandle (Windows 10 1607 on); mingw-w64's
// header leaves it out for the Windows 10 it builds for.
constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// What a rename through the handle answers where the system or its file system has none (or
// not with these flags): an older Windows, FAT, a network drive, Wine.
bool IsUnknownRename(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_FUNCTION;
}

// Renames the open file to `to`, replacing the file of that name. With POSIX semantics the old
// file goes even while a virus scanner or the indexer has it open (they share deletion); the
// plain rename, where that is unknown, needs the old file closed by everyone. The handle needs
// DELETE access.
DWORD RenamedThroughHandle(HANDLE handle, const std::wstring& to) {
    const std::size_t nameBytes = to.size() * sizeof(wchar_t);
    const std::size_t size = offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t);
    std::vector<std::byte> buffer(size);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, to.c_str(), nameBytes + sizeof(wchar_t));
    info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    if (SetFileInformationByHandle(handle, kRenameInfoEx, info, static_cast<DWORD>(size)) != 0) {
        return NO_ERROR;
    }
    const DWORD error = GetLastError();
    if (!IsUnknownRename(error)) {
        return error;
    }
    info->Flags = 0;
    info->ReplaceIfExists = TRUE;
    return SetFileInformationByHandle(handle, FileRenameInfo, info, static_cast<DWORD>(size)) != 0
               ? NO_ERROR
               : GetLastError();
}

// The rename through the names is left for a handle that may not rename: one opened without
// DELETE access, or on a file system that knows no rename through a handle at all.
bool CannotRenameThroughHandle(DWORD error) {
    return error == ERROR_ACCESS_DENIED || IsUnknownRename(error);
}

// MOVEFILE_WRITE_THROUGH waits only for a move that copies to another volume; a rename on one
// volume is on the disk once the file's metadata is, which a flush of the file writes out.
bool FlushedByName(const std::string& path) {
    HANDLE handle;
    if (OpenHandle(path, {GENERIC_WRITE, 0, OPEN_EXISTING, false}, handle) != FileError::None) {
        return false;
    }
    const bool flushed = Flushed(handle);
    CloseHandle(handle);
    return flushed;
}

}  // namespace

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
    // Held without sharing, the old file cannot be renamed over, not even through our own
    // handle: it is let go first. The new file stays held and is renamed through its handle.
    current.Close();
    const std::wstring from = WidePath(newPath);
    const std::wstring to = WidePath(targetPath);
    if (from.empty() || to.empty()) {
        newFile.CloseAndRemoveIfNamedBy(newPath);
        return false;
    }
    const HANDLE handle = AsHandle(newFile.native_);
    const DWORD error = Retried([&] { return RenamedThroughHandle(handle, to); });
    if (error == NO_ERROR) {
        // The new name is on the disk once the file's metadata is: the flush writes it out.
        const bool durable = Flushed(handle);
        newFile.Close();
        return durable;
    }
    if (!CannotRenameThroughHandle(error)) {
        // Another program kept the old file open for longer than we wait: it stays as it was.
        newFile.CloseAndRemoveIfNamedBy(newPath);
        return false;
    }
    // Through the names, as a file system without renames through a handle needs it.
    newFile.Close();
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ==
        0) {
        DeleteFileW(from.c_str());
        return false;
    }
    return FlushedByName(targetPath);
}
