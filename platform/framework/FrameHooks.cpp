// SPDX-License-Identifier: MIT
#include "FrameHooks.h"

#include "platform/framework/CommandPump.h"
#include "platform/framework/WinApp.h"

// The lambdas hold `app` and `pump` by reference, so both must outlive the hooks and their copies.
// Each state is asked for afresh at the call.
FrameHooks FrameHooks::For(CWinApp& app, CCommandPump& pump) {
    FrameHooks hooks;
    hooks.command = [&pump](unsigned id) { pump.Command(id); };
    hooks.enabled = [&app](unsigned id) { return app.IsCommandEnabled(id); };
    hooks.checked = [&app](unsigned id) { return app.IsCommandChecked(id); };
    hooks.recentFiles = [&app] { return app.GetRecentFileList().GetMenuEntries(); };
    hooks.close = [&app] { return app.CanCloseFrame(); };
    return hooks;
}
