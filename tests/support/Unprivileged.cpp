#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A user id that is also a group id and that neither an account nor a group holds.
uid_t UnusedId()
{
    for (uid_t Id = 60000; Id < 65534; ++Id)
        if (::getpwuid(Id) == nullptr && ::getgrgid(static_cast<gid_t>(Id)) == nullptr)
            return Id;
    return 0;
}

} // namespace

void RunUnprivileged(const std::function<void()>& Checks)
{
    const uid_t Id = ::geteuid() == 0 ? UnusedId() : ::geteuid();
    ASSERT_NE(Id, 0u) << "no unused user id between 60000 and 65533";
    // What is buffered now would otherwise be written twice, by the child too.
    std::fflush(nullptr);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0) << "fork failed";
    if (Child == 0) {
        // Groups first: once the user id is given up, the groups can no longer be changed.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(Id)) != 0 || ::setuid(Id) != 0)) {
            std::fprintf(stderr, "the child could not give up root\n");
            std::_Exit(3);
        }
        Checks();
        std::fflush(nullptr);
        // No exit handlers: the parent's, copied into the child, are not the child's to run.
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(WIFEXITED(Status)) << "the unprivileged child did not end normally (status " << Status << ")";
    if (WIFEXITED(Status)) {
        EXPECT_NE(WEXITSTATUS(Status), 3) << "the child could not give up root";
        EXPECT_EQ(WEXITSTATUS(Status), 0) << "checks failed in the unprivileged child (printed above)";
    }
}
