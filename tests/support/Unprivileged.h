#pragma once
// Running part of a GoogleTest test in a child process that is not root, so that file permissions
// stop it as they stop any user: the tests of unreadable files then run as root too.

#include <functional>

// Runs Checks (GoogleTest assertions) in a forked child. When this process is root, the child first
// gives up root for a user and group id that no account uses, with no supplementary groups. The
// child's failed checks print as usual; the calling test fails when any failed or when the child did
// not end normally. Files Checks reads must lie in folders that others may pass through.
void RunUnprivileged(const std::function<void()>& Checks);
