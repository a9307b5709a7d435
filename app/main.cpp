// SPDX-License-Identifier: MIT
// The desktop program: the application object on the Qt platform. The program itself reads
// nothing of its command line but --help and --version, which it answers without a display;
// a file named there opens nothing. Qt takes its own options from it.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "backends/qt/QtFramework.h"
#include "engine/Edition.h"
#include "resources/Version.h"
#include "shell/KelmoraApp.h"

namespace {

constexpr const char* kEdition = edition::kSixteenBit ? " (16-bit edition)" : "";

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// The base name of the program as it was started.
const char* ProgramName(const char* argv0) {
    const char* slash = std::strrchr(argv0, '/');
    return slash != nullptr ? slash + 1 : argv0;
}

void PrintHelp(const char* program) {
    std::printf(
        "Usage: %s [--help] [--version]\n"
        "\n"
        "Kelmora counts the lines, code lines and comment lines of C and C++ sources.\n"
        "The window holds the whole program: choose a drive, a folder and a filter, add\n"
        "files to the selection and press Go. Every start begins with a new, untitled\n"
        "project; a project is opened with File > Open.\n"
        "\n"
        "Drive C stands for the file system root and drive H for your home folder; the\n"
        "[Drives] section of the settings file ($XDG_CONFIG_HOME/%s.INI, or\n"
        "~/.config/%s.INI) maps letters to folders (D=/media/usb) and may map H elsewhere.\n"
        "\n"
        "  --help       show this help and exit\n"
        "  --version    show the version and exit\n"
        "\n"
        "For scripts and CI the same counter runs without a window: kelmora-count --help\n",
        program, program, program);
}

}  // namespace

int main(int argc, char** argv) {
    const char* program = ProgramName(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp(program);
            return 0;
        }
        if (arg == "--version" || arg == "-V") {
            std::printf("%s " KELMORA_VERSION "%s\n", program, kEdition);
            return 0;
        }
    }
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "%s: no display to show the window on (DISPLAY is not set).\n"
                     "Start it on a desktop, or without one under a virtual display: xvfb-run %s\n",
                     argv[0], argv[0]);
        return 1;
    }
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelmora"));
    // So that a desktop finds the window's entry and icon (on Wayland, the app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(KELMORA_APP_ID));
    theApp.SetProgramName(argv[0]);
    QtFramework framework(theApp);
    return framework.Run();
}
