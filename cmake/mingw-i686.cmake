# SPDX-License-Identifier: MIT
# Cross-builds the Windows programs with mingw-w64 for 32-bit x86. The posix thread model
# gives std::thread and std::atomic::wait; -static links the C++ run time and the thread
# library in, so the programs import system DLLs only. ctest runs the tests through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(KELMORA_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${KELMORA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELMORA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KELMORA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KELMORA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# SSE2 is the floor of every x86 processor Windows still runs on.
set(CMAKE_CXX_FLAGS_INIT "-msse2")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
