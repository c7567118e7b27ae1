#include "unprivileged_child_posix.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

int AsUnprivilegedUser(const std::function<int()>& work) {
    if (geteuid() != 0) {
        return work();
    }
    const pid_t child = fork();
    if (child == 0) {
        // A deadline, not a wait: a fault that blocks the child ends it instead of the test run.
        alarm(60);
        constexpr uid_t kNobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
            _exit(100);
        }
        // _exit: the child must not run the parent's exit handlers or test teardown.
        _exit(work());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}
