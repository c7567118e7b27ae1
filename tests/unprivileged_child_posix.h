#pragma once

#include <functional>

// Permission bits do not bind root, so as root the work runs in a child process that has given
// up root for the unprivileged "nobody"; as anyone else it runs right here. The result is the
// work's own, or -1 when the child did not end by itself. The work must report through its
// result, not through test assertions, since a child's failures never reach the test run.
int AsUnprivilegedUser(const std::function<int()>& work);
