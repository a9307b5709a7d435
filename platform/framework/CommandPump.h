// SPDX-License-Identifier: MIT
// CCommandPump: the one road by which the window system's commands and notifications reach
// the application. It counts how deeply they nest (a modal box inside a command runs the
// message loop, which may deliver more) and runs the commands posted meanwhile once the
// outermost one has ended. When the posted commands run is the system's: the backend is
// asked to schedule RunPosted (a posted window message, a zero timer) and calls it then.
#pragma once

#include <functional>

class CWinApp;

class CCommandPump {
  public:
    struct Hooks {
        // Asks the system to call RunPosted soon, from its message loop.
        std::function<void()> schedule;
        // The backend's step after every command and notification (show what changed,
        // bring the menus up to date).
        std::function<void()> afterCommand;
    };

    CCommandPump(CWinApp& app, Hooks hooks);

    // A command by number, as the menu, the toolbar and the accelerators issue it.
    void Command(unsigned id);
    // A control's notification.
    void Notify(unsigned id, unsigned code);
    // Runs the posted commands, unless a command is running (whose end schedules again).
    void RunPosted();

    // Commands and notifications running now, the outermost included.
    int Depth() const { return m_depth; }

  private:
    void AfterCommand();

    CWinApp& m_app;
    Hooks m_hooks;
    int m_depth = 0;
    bool m_scheduled = false;
};
