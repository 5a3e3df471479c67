// Runs part of a test in a child process that is killed with SIGKILL, as a crash or a power cut would.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace oru::testing {

// The kill point: nothing after it runs, no destructor, no shut-down, no flush. A child that failed a
// check before it exits normally instead, so the parent sees the failure.
[[noreturn]] inline void KillThisProcess() {
    if (::testing::Test::HasFailure()) ::_exit(4);
    ::kill(::getpid(), SIGKILL);
    ::_exit(5);
}

// Forks; the child runs body, which ends at its kill point (KillThisProcess, also from a hook deep
// inside the code under test). Answers true only when the child died of SIGKILL: a body that returns
// (its objects would shut down in order, which is not a kill), throws, fails a check or is still
// running after timeoutSeconds counts as a failure.
inline bool RunInChildThenKill(const std::function<void()>& body, unsigned timeoutSeconds = 60) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::alarm(timeoutSeconds);
        try {
            body();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(6);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace oru::testing
