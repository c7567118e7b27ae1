/*
 * Carries out the POSIX steps that FileReplacement orders. It resolves symbolic links with
 * realpath and holds the current and new files through posix_file's held opens. It copies the mode
 * bits, then renames the new file over the target while both are still locked, and finally fsyncs
 * the folder.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "files/file_descriptor_posix.h"
#include "files/native_file.h"

using posix_file::Descriptor;
using posix_file::OpenHeldForWriting;

std::string ReplacementSteps::ResolvedPath(const std::string& path) {
    // realpath returns malloc'd memory, which the unique_ptr frees. When realpath fails, for
    // instance because no file exists yet, the path is used as given.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

FileError ReplacementSteps::HoldCurrent(const std::string& path, NativeFile& file) {
    file.Close();
    int fd;
    const FileError error = OpenHeldForWriting(path, WriteOpen::Existing, fd);
    file.native_ = fd;
    return error;
}

FileError ReplacementSteps::TakeNew(const std::string& newPath, NativeFile& file) {
    file.Close();
    int fd;
    const FileError error = OpenHeldForWriting(newPath, WriteOpen::NewOrEmptied, fd);
    file.native_ = fd;
    return error;
}

void ReplacementSteps::CopyPermissions(const NativeFile& from, NativeFile& to) {
    struct stat info {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits. A failed fstat leaves the new file's mode as created.
    if (from.IsOpen() && to.IsOpen() && ::fstat(Descriptor(from.native_), &info) == 0) {
        ::fchmod(Descriptor(to.native_), info.st_mode & 07777);
    }
}

bool ReplacementSteps::MoveOver(NativeFile& newFile, const std::string& newPath,
                                NativeFile& current, const std::string& targetPath) {
    // Both files stay locked through the rename, so that no other copy takes either meanwhile.
    const bool moved = ::rename(newPath.c_str(), targetPath.c_str()) == 0;
    // The target was never renamed over, so it only loses its hold. The new file is removed only
    // if newPath still names it.
    if (!moved) {
        newFile.CloseAndRemoveIfNamedBy(newPath);
        current.Close();
        return false;
    }
    // The folder is synced while both locks are still held. A failed sync returns false, even
    // though the new content is already in place.
    const bool durable = SyncFolderOf(targetPath);
    newFile.Close();
    current.Close();
    return durable;
}
