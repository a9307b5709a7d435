#include "Dialog.h"

#include "platform/framework/InstalledService.h"
#include "platform/framework/MessageBox.h"

namespace {
DialogHost* g_pDialogHost = nullptr;
}

DialogHost* DialogHost::Process() {
    return g_pDialogHost;
}

DialogHost* DialogHost::Install(DialogHost* host) {
    DialogHost* previous = g_pDialogHost;
    g_pDialogHost = host;
    return previous;
}

int CDialog::DoModal() {
    return g_pDialogHost != nullptr ? g_pDialogHost->RunModal(m_nIDTemplate) : IDCANCEL;
}
