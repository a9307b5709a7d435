// SPDX-License-Identifier: MIT
// Runs kelmora-count in a child with its standard output on a descriptor of the test's
// choosing (a pipe, a device made in the test's folder), optionally as the unprivileged
// user "nobody" when the tests run as root, and tells how it ended.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunTool.h"

struct Ended {
    int status = -1;  // the exit status, or -1 when a signal ended it
    int signal = 0;
    std::string err;
};

// Runs kelmora-count in `cwd` with its standard output on `out`, its standard error kept.
// With `processLimit`, the child may have no more than that many processes and threads of
// its user (a limit the system holds only for a user other than root, so with `asNobody`);
// it then runs as a user of its own in place of nobody, whose other processes (other tests)
// would count against the limit and make the system refuse the exec itself.
inline Ended RunInto(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                     int out, bool asNobody = false, rlim_t processLimit = 0) {
    const std::filesystem::path errPath =
        std::filesystem::temp_directory_path() / ("kelmora-err-" + std::to_string(::getpid()));
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (processLimit != 0) {
            const rlimit limit{processLimit, processLimit};
            ::setrlimit(RLIMIT_NPROC, &limit);
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // its checker needs a thread
        }
        const uid_t user =
            processLimit != 0 ? static_cast<uid_t>(50000 + ::getpid() % 10000) : 65534;
        if (asNobody && ::geteuid() == 0 && (::setgid(user) != 0 || ::setuid(user) != 0)) {
            ::_exit(126);
        }
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        if (::chdir(cwd.c_str()) != 0) {
            ::_exit(127);
        }
        std::string tool = KELMORA_COUNT;
        std::vector<std::string> copies = args;
        std::vector<char*> argv{tool.data()};
        for (std::string& a : copies) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::execv(tool.c_str(), argv.data());
        ::_exit(127);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    Ended ended;
    if (WIFEXITED(wstatus)) {
        ended.status = WEXITSTATUS(wstatus);
    } else if (WIFSIGNALED(wstatus)) {
        ended.signal = WTERMSIG(wstatus);
    }
    ended.err = Slurp(errPath);
    std::filesystem::remove(errPath);
    return ended;
}
