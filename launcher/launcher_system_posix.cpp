/*
 * Answers the launcher's system questions with lstat and errno.
 */
#include <sys/stat.h>

#include <cerrno>

#include "launcher/launcher_system.h"

EntryKind KindOfEntry(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        // Only ENOENT means Missing; EACCES or any other failure gives Other.
        return errno == ENOENT ? EntryKind::Missing : EntryKind::Other;
    }
    return S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::Other;
}

unsigned long TakeLastSystemError() {
    const int error = errno;
    errno = 0;
    return static_cast<unsigned long>(error);
}
