// SPDX-License-Identifier: MIT
// A git repository that a test builds in its temporary folder: git run there without the
// user's or the system's configuration, with a fixed author and clock so that ids repeat
// from run to run. Whether git is installed is the test's to ask (HaveGit).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline bool HaveGit() {
    static const bool have = std::system("git --version >/dev/null 2>&1") == 0;
    return have;
}

// Runs `git args` in `dir`, its output in `out` when given, as of `date` (author and
// committer); gives git's exit status.
inline int RunGit(const std::filesystem::path& dir, const std::string& args,
                  std::string* out = nullptr, const std::string& date = "2024-01-02T03:04:05Z") {
    const std::filesystem::path outFile = dir / ".." / (dir.filename().string() + ".git-out");
    const std::string command =
        "cd '" + dir.string() + "' && env -u GIT_DIR -u GIT_WORK_TREE HOME='" +
        dir.parent_path().string() +
        "' GIT_CONFIG_NOSYSTEM=1 XDG_CONFIG_HOME=/nonexistent "
        "GIT_AUTHOR_NAME=Ann GIT_AUTHOR_EMAIL=ann@example.org "
        "GIT_COMMITTER_NAME=Ann GIT_COMMITTER_EMAIL=ann@example.org "
        "GIT_AUTHOR_DATE='" +
        date + "' GIT_COMMITTER_DATE='" + date +
        "' "
        "git -c init.defaultBranch=main -c core.autocrlf=false -c commit.gpgsign=false " +
        args + " >'" + outFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    if (out != nullptr) {
        std::ifstream in(outFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        *out = text.str();
    }
    std::filesystem::remove(outFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The output of `git args` in `dir` without its final line end.
inline std::string GitOutput(const std::filesystem::path& dir, const std::string& args) {
    std::string out;
    RunGit(dir, args, &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}
