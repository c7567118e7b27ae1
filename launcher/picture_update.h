#pragma once
// The program keeps its ratio and its logs in its current directory, so the launcher starts it in
// a folder of the user's own, and brings the pictures into that folder's Assets: a picture is
// copied in when it is missing there, and again when the copy there is still exactly one that
// this or an earlier version installed, so that new pictures reach folders laid out before an
// update. A picture the user has changed, and a link or folder the user put in a picture's
// place, are never overwritten. The same rule on Linux and Windows.

#include <string>
#include <string_view>
#include <vector>

// Whether the list of shipped pictures names a picture `name` whose bytes have the checksum
// `sum` (64 lower-case hexadecimal digits). The list is what sha256sum writes, one
// "<checksum>  <name>" a line, under a "# <version>" comment for each release. Read leniently
// where an editor may have changed it: CR LF line ends, blanks before and after, one or more
// spaces or tabs between, upper-case digits, sha256sum's '*' of a binary file. A checksum in a
// comment line counts for nothing.
bool ListsShippedPicture(std::string_view list, std::string_view name, std::string_view sum);

struct PictureFolders {
    std::string installed;  // the pictures of the installed version
    std::string checksums;  // the list of the pictures every version installed
    std::string user;       // the user's Assets folder, already there
};

struct PictureFailure {
    std::string name;
    unsigned long systemError;  // the system's code for why, 0 when unknown
};

// Brings each named picture from folders.installed into folders.user as the rule above says.
// A copy is written beside its place and then moved there, so that an interrupted copy never
// leaves half a picture. Returns the pictures that should have been copied but could not be.
std::vector<PictureFailure> UpdatePictures(const PictureFolders& folders,
                                           const std::vector<std::string>& names);

// The program's pictures by their file names in Assets.
std::vector<std::string> ProgramPictureNames();
