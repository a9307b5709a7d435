// SPDX-License-Identifier: MIT
// UnprivilegedChild: runs part of a test in a child process as a user whom permissions
// bind ("nobody" when the tests run as root, as CI runs them; the tests' own user
// otherwise), so that a test of what a user may not do runs everywhere instead of skipping
// for root. The child's failed checks print as any others do, and the parent fails the
// test when the child had one or did not end well. What the child may reach is the
// caller's to give it (GiveAway). Windows has no such users: there the part runs in place.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <system_error>

#ifndef _WIN32
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

class UnprivilegedChild {
  public:
#ifndef _WIN32
    static constexpr uid_t kNobody = 65534;
    static constexpr gid_t kNogroup = 65534;

    // The user the child runs as.
    static uid_t User() {
        return ::geteuid() == 0 ? kNobody : ::geteuid();
    }

    // Makes the calling process that user, for good: no groups of root's stay. False when
    // the system refuses. Meant for a child process the test made.
    static bool Become() {
        if (::geteuid() != 0) {
            return true;
        }
        return ::setgroups(0, nullptr) == 0 && ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0 &&
               ::geteuid() == kNobody;
    }
#endif

    // Gives `path`, and everything under a folder there, to the child's user, so that the
    // child works on files of its own as a user does (a failure fails the test). Links are
    // given, not followed.
    static void GiveAway(const std::filesystem::path& path) {
#ifndef _WIN32
        if (::geteuid() != 0) {
            return;
        }
        if (::lchown(path.c_str(), kNobody, kNogroup) != 0) {
            ADD_FAILURE() << "cannot give " << path << " to user " << kNobody;
            return;
        }
        std::error_code ec;
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
            return;
        }
        for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (::lchown(it->path().c_str(), kNobody, kNogroup) != 0) {
                ADD_FAILURE() << "cannot give " << it->path() << " to user " << kNobody;
            }
        }
#else
        static_cast<void>(path);
#endif
    }

    // Runs `body` in the child as that user and fails the calling test unless the child
    // became that user, ran `body` to its end and saw none of its checks fail.
    static void Run(const std::function<void()>& body) {
#ifndef _WIN32
        std::cout.flush();
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0) << "fork failed";
        if (pid == 0) {
            if (!Become()) {
                std::fprintf(stderr, "the child could not become user %u\n",
                             static_cast<unsigned>(kNobody));
                std::fflush(nullptr);
                ::_exit(126);
            }
            body();
            std::cout.flush();
            std::fflush(nullptr);
            // No exit handlers: the parent's test goes on and owns what the process holds.
            ::_exit(testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status)) {
            ADD_FAILURE() << "the unprivileged child was ended by signal " << WTERMSIG(status);
        } else if (WEXITSTATUS(status) == 126) {
            ADD_FAILURE() << "the child could not become an unprivileged user";
        } else if (WEXITSTATUS(status) != 0) {
            ADD_FAILURE() << "checks failed in the unprivileged child (see above)";
        }
#else
        body();
#endif
    }
};
