// SPDX-License-Identifier: MIT
#include "CommandPump.h"

#include "platform/commands/CommandQueue.h"
#include "platform/framework/WinApp.h"

CCommandPump::CCommandPump(CWinApp& app, Hooks hooks) : m_app(app), m_hooks(std::move(hooks)) {}

void CCommandPump::Command(unsigned id) {
    ++m_depth;
    m_app.RouteCommand(id);
    --m_depth;
    AfterCommand();
}

void CCommandPump::Notify(unsigned id, unsigned code) {
    ++m_depth;
    m_app.RouteNotify(id, code);
    --m_depth;
    AfterCommand();
}

void CCommandPump::RunPosted() {
    m_scheduled = false;
    if (m_depth > 0) {
        return;  // a modal box of a running command passed it on; that command's end schedules
    }
    ++m_depth;
    m_app.PumpPostedCommands();
    --m_depth;
    AfterCommand();
}

void CCommandPump::AfterCommand() {
    if (m_hooks.afterCommand) {
        m_hooks.afterCommand();
    }
    // A posted command runs once the command that posted it has ended.
    if (m_depth == 0 && !m_scheduled && !CCommandQueue::Process().IsEmpty() && m_hooks.schedule) {
        m_scheduled = true;
        m_hooks.schedule();
    }
}
