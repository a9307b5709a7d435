// SPDX-License-Identifier: MIT
// --files-from is read as the count goes on: an entry far down a list that has not ended
// yet is opened already, and a name the list repeats is counted once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "RunTool.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ListStreamTest, AListIsCountedBeforeItEnds) {
    TempDir dir;
    dir.Write("a.c", "a;\n");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    int list[2];
    ASSERT_EQ(::pipe(list), 0);
    const auto outPath = dir.path() / "out", errPath = dir.path() / "err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(list[0], 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::close(list[1]);
        if (::chdir(dir.path().c_str()) != 0) {
            ::_exit(127);
        }
        std::string tool = KELMORA_COUNT;
        std::string option = "--files-from";
        std::string source = "-";
        char* argv[] = {tool.data(), option.data(), source.data(), nullptr};
        ::execv(tool.c_str(), argv);
        ::_exit(127);
    }
    ::close(list[0]);
    // More repeats than one read of the list takes, then the FIFO: the counter opens it (and
    // so lets the open below go on) only if it counts before the list ends.
    std::string names;
    for (int i = 0; i < 20000; ++i) {
        names += "a.c\n";
    }
    names += "fifo\n";
    ASSERT_EQ(::write(list[1], names.data(), names.size()), static_cast<ssize_t>(names.size()));
    // Should the list be read to its end first, the list is ended after a while, so that the
    // test ends and fails rather than waits for ever.
    std::atomic<bool> opened{false};
    std::atomic<bool> ended{false};
    std::thread guard([&] {
        for (int i = 0; i < 300 && !opened.load(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!opened.load()) {
            ended.store(true);
            ::close(list[1]);
        }
    });
    const int fifo = ::open((dir.path() / "fifo").c_str(), O_WRONLY);
    opened.store(true);
    guard.join();
    EXPECT_FALSE(ended.load()) << "the list was read to its end before anything was counted";
    if (fifo >= 0) {
        ::close(fifo);
    }
    if (!ended.load()) {
        ::close(list[1]);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string out = Slurp(outPath);
    const std::string err = Slurp(errPath);
    // The FIFO is no file to count: the run says so and exits 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << err;
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
    // a.c, once, among the rows.
    const std::string row = "a.c";
    std::size_t rows = 0;
    for (std::size_t at = out.find(row); at != std::string::npos; at = out.find(row, at + 1)) {
        ++rows;
    }
    EXPECT_EQ(rows, 1u) << out;
}

}  // namespace

// A list that fails after counting has begun (a NUL byte past the first read) leaves the
// report incomplete: exit 2, and the -o file as it was.
TEST(ListStreamTest, AListThatFailsLateLeavesTheOutputAsItWas) {
    TempDir dir;
    dir.Write("a.c", "a;\n");
    dir.Write("old.txt", "old");
    std::string names;
    for (int i = 0; i < 30000; ++i) {
        names += "a.c\n";
    }
    names += std::string("b\0.c\n", 5);
    const ToolResult run = RunTool({"--files-from", "-", "-o", "old.txt"}, dir.path(), names);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("holds a NUL byte"), std::string::npos) << run.err;
    EXPECT_EQ(Slurp(dir.path() / "old.txt"), "old");
}
