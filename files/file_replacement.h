#pragma once
#include <cstdint>
#include <string>

#include "files/native_file.h"

// Replaces a file so that it is never seen empty or cut: the new content goes to "<path>.new",
// and Commit puts that in the file's place in one step. The existing file is held meanwhile, so
// that two running copies never save at once. Where the folder allows no new file beside it,
// the existing file is rewritten in place instead, without emptying it first.
class FileReplacement {
  public:
    // Starts replacing the file at path (a symbolic link keeps its link: the file it points to
    // is replaced). On success `into` is open for writing the new content from its start. False,
    // with the file left alone, when another holder has it, when it is no regular file, when we
    // may not write it, or when no new file can be made for it.
    bool Begin(const std::string& path, NativeFile& into);

    // Makes the writtenBytes bytes written into `into` durable and puts them in the file's place,
    // then closes `into`. False, with the earlier file untouched, when any step failed.
    bool Commit(NativeFile& into, std::uint64_t writtenBytes);

    // Ends an unfinished replacement: the earlier file stays as it was, and the new file is
    // removed while it is still held, so that no other copy is using it. Closes `into`.
    void Abandon(NativeFile& into);

    // Whether Begin succeeded and neither Commit nor Abandon has ended it since.
    bool IsActive() const;

  private:
    void End();

    std::string targetPath_;
    std::string newPath_;  // empty while the file is rewritten in place
    NativeFile current_;   // the file being replaced, held; closed when there was none
    bool active_ = false;
};
