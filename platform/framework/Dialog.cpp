// SPDX-License-Identifier: MIT
#include "Dialog.h"

#include "engine/InstalledService.h"
#include "platform/framework/MessageBox.h"

// Keeps the process's dialog host in InstalledService; DoModal looks it up at each call, so a host
// installed later also serves existing dialogs.
DialogHost* DialogHost::Process() {
    return InstalledService<DialogHost>::Get();
}

DialogHost* DialogHost::Install(DialogHost* host) {
    return InstalledService<DialogHost>::Install(host);
}

int CDialog::DoModal() {
    DialogHost* host = DialogHost::Process();
    return host != nullptr ? host->RunModal(m_nIDTemplate) : IDCANCEL;
}
