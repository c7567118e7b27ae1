#pragma once
// The little the launcher asks of the system beyond the file layer: what a name in the user's
// folder is, and the system's code of a failed call for a message.

#include <string>

enum class EntryKind {
    Missing,  // nothing has the name
    File,     // a regular file under the name itself, no link
    Other,    // a link, a folder or anything else: the user's doing, left alone
};

// What path names, a link itself not followed. A name that cannot be looked at counts as Other,
// so that nothing is written over it.
EntryKind KindOfEntry(const std::string& path);

// The system's code for the last failed call (errno, or Windows' GetLastError), 0 when there
// is none, and the code reset to 0, so that the next failure is not told with an older reason.
unsigned long TakeLastSystemError();
