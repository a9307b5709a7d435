// SPDX-License-Identifier: MIT
// Runs kelmora-count as a child process with the given arguments, standard input and
// working folder, and gives back what it wrote and its exit status.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Runs the tool in a forked child whose standard streams are files in a scratch folder, then reads
// those files back into the result. Files take output of any length while the parent just waits,
// where a pipe nobody reads would fill up and block the child.
struct ToolResult {
    std::string out;
    std::string err;
    int status = -1;
};

inline std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline ToolResult RunTool(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                          const std::string& input = "") {
    // The folder is named by process id, so test processes running side by side stay apart; two
    // threads of one process would share it.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("kelmora-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    const auto inPath = scratch / "in", outPath = scratch / "out", errPath = scratch / "err";
    std::ofstream(inPath, std::ios::binary) << input;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (::chdir(cwd.c_str()) != 0) {
            ::_exit(127);
        }
        std::vector<char*> argv;
        std::string tool = KELMORA_COUNT;
        argv.push_back(tool.data());
        // execv takes pointers to writable characters, so the arguments are copied and must
        // outlive the call.
        std::vector<std::string> copies = args;
        for (std::string& a : copies) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        ::execv(tool.c_str(), argv.data());
        ::_exit(127);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    ToolResult result;
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    // A child ended by a signal has no exit status and gives -1.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    std::filesystem::remove_all(scratch);
    return result;
}
