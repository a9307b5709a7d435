#include "FileView.h"

CFileView* g_pFileView = nullptr;

CFileView::CFileView() {
    g_pFileView = this;
}
