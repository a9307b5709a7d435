// SPDX-License-Identifier: MIT
// The command pump both backends use: a command posted while others run waits until the
// outermost has ended, also when a modal box inside a command delivers another command
// (whose end must not run it), and the backend is asked once to schedule the run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/commands/CommandQueue.h"
#include "platform/framework/CommandPump.h"
#include "platform/framework/WinApp.h"

namespace {

constexpr unsigned kPosts = 1;  // posts kPosted
constexpr unsigned kModal = 2;  // posts kPosted, then a modal box delivers kInner
constexpr unsigned kInner = 3;
constexpr unsigned kPosted = 4;

class RecordingApp : public CWinApp {
  public:
    bool InitInstance() override { return true; }
    bool OnCmdMsg(unsigned id) override {
        log.push_back("run " + std::to_string(id) + " at depth " + std::to_string(pump->Depth()));
        if (id == kPosts || id == kModal) {
            CCommandQueue::Process().Post(kPosted);
        }
        if (id == kModal) {
            pump->Command(kInner);  // the modal box's loop delivers a command
            pump->RunPosted();      // and a run the system had scheduled arrives inside it
        }
        return true;
    }
    CCommandPump* pump = nullptr;
    std::vector<std::string> log;
    int scheduled = 0;
};

struct PumpCase {
    const char* name;
    unsigned command;
    std::vector<std::string> log;
};

class CommandPumpTable : public ::testing::TestWithParam<PumpCase> {};

TEST_P(CommandPumpTable, PostedCommandsWaitForTheOutermost) {
    const PumpCase& row = GetParam();
    CCommandQueue::Process().Clear();
    RecordingApp app;
    int afterCommands = 0;
    CCommandPump pump(app, {[&app] { ++app.scheduled; }, [&afterCommands] { ++afterCommands; }});
    app.pump = &pump;
    pump.Command(row.command);
    app.log.push_back("ended");
    EXPECT_EQ(app.scheduled, 1);  // asked once, when the outermost ended
    pump.RunPosted();             // the system's loop comes round
    EXPECT_EQ(app.log, row.log);
    EXPECT_EQ(pump.Depth(), 0);
    EXPECT_GE(afterCommands, 2);
    EXPECT_TRUE(CCommandQueue::Process().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Pump, CommandPumpTable,
    ::testing::Values(
        PumpCase{"AfterTheCommand", kPosts, {"run 1 at depth 1", "ended", "run 4 at depth 1"}},
        PumpCase{"NotInsideAModalBoxOfTheCommand",
                 kModal,
                 {"run 2 at depth 1", "run 3 at depth 2", "ended", "run 4 at depth 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
