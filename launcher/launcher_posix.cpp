// The menu's command `vantrelo`: lays out ~/Vantrelo and runs the program there, in this process,
// so that the desktop, a terminal and the signals of `kill` reach the program itself. Installed
// in <prefix>/bin, it finds the program in <prefix>/lib/vantrelo and the pictures and their
// checksums in <prefix>/share/vantrelo. Its arguments are ignored.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/picture_update.h"

namespace {

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// The prefix this launcher is installed under, the parent of its bin folder; empty when the
// system cannot say where this program lies.
std::string InstalledPrefix() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return {};
    }
    path.resize(static_cast<std::size_t>(length));
    return ParentOf(ParentOf(path));
}

// $HOME, as a shell takes it, else the home folder of the user's account.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    const passwd* account = ::getpwuid(::getuid());
    return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
}

// Makes the folder, and the folders above it that are missing, as `mkdir -p` does.
bool MakeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) {
        return true;
    }
    int error = errno;
    const std::string parent = ParentOf(path);
    if (error == ENOENT && parent != path && MakeFolder(parent)) {
        if (::mkdir(path.c_str(), 0777) == 0) {
            return true;
        }
        error = errno;
    }
    struct stat info {};
    if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return true;
    }
    errno = error == EEXIST ? ENOTDIR : error;
    return false;
}

int Fail(const std::string& what, int error) {
    std::fprintf(stderr, "vantrelo: %s: %s\n", what.c_str(), std::strerror(error));
    return 1;
}

}  // namespace

int main() {
    // The system's own texts for the reasons in the user's language.
    std::setlocale(LC_ALL, "");
    const std::string prefix = InstalledPrefix();
    if (prefix.empty()) {
        return Fail("Der Installationsordner ist unbekannt", errno);
    }
    const std::string home = HomeFolder();
    if (home.empty()) {
        std::fputs("vantrelo: Der Benutzerordner ist unbekannt: HOME ist nicht gesetzt.\n", stderr);
        return 1;
    }
    const std::string folder = home + "/Vantrelo";
    const std::string assets = folder + "/Assets";
    if (!MakeFolder(folder)) {
        return Fail("Der Ordner " + folder + " lässt sich nicht anlegen", errno);
    }
    if (!MakeFolder(assets)) {
        return Fail("Der Ordner " + assets + " lässt sich nicht anlegen", errno);
    }
    const std::string share = prefix + "/share/vantrelo";
    const auto failures = UpdatePictures(
        {share + "/Assets", share + "/shipped-pictures.sha256", assets}, ProgramPictureNames());
    for (const PictureFailure& failure : failures) {
        std::fprintf(stderr, "vantrelo: Das Bild %s lässt sich nicht nach %s kopieren",
                     failure.name.c_str(), assets.c_str());
        if (failure.systemError != 0) {
            std::fprintf(stderr, ": %s", std::strerror(static_cast<int>(failure.systemError)));
        }
        std::fputs(".\n", stderr);
    }
    if (!failures.empty()) {
        return 1;
    }
    if (::chdir(folder.c_str()) != 0) {
        return Fail("Der Ordner " + folder + " lässt sich nicht öffnen", errno);
    }
    const std::string program = prefix + "/lib/vantrelo/vantrelo";
    char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    ::execv(program.c_str(), arguments);
    return Fail(program + " lässt sich nicht starten", errno);
}
