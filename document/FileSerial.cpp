#include "FileSerial.h"

CFileSerial* g_pFileSerial = nullptr;

CFileSerial::CFileSerial() {
    g_pFileSerial = this;
}

CFileSerial::~CFileSerial() {
    g_pFileSerial = nullptr;
}
