#include "FileIo.h"

namespace {

FileIo g_plainIo;
FileIo* g_pFileIo = &g_plainIo;

}  // namespace

FileIo& FileIo::Process() {
    return *g_pFileIo;
}

FileIo* FileIo::Install(FileIo* io) {
    FileIo* previous = g_pFileIo == &g_plainIo ? nullptr : g_pFileIo;
    g_pFileIo = io != nullptr ? io : &g_plainIo;
    return previous;
}
