// SPDX-License-Identifier: MIT
#include "engine/DriveMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/SystemOnly.h"

namespace {

struct PathRow {
    const char* entry;
    std::optional<std::string> linux;
};

class EntryToLinux : public testing::TestWithParam<PathRow> {};

TEST_P(EntryToLinux, OpensThroughTheMappedFolder) {
    KELMORA_POSIX_ONLY("Linux paths");
    DriveMap map;
    map.Map('d', "/media/ann/usb/");
    EXPECT_EQ(map.ToLinuxPath(GetParam().entry), GetParam().linux);
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryToLinux,
                         testing::Values(PathRow{"c:\\src\\main.cpp", "/src/main.cpp"},
                                         PathRow{"C:\\SRC\\MAIN.CPP", "/SRC/MAIN.CPP"},
                                         PathRow{"c:\\", "/"},
                                         PathRow{"c:\\my docs\\a b.c", "/my docs/a b.c"},
                                         PathRow{"d:\\x\\y.h", "/media/ann/usb/x/y.h"},
                                         PathRow{"D:\\x.h", "/media/ann/usb/x.h"},
                                         PathRow{"e:\\x.h", std::nullopt},     // not mapped
                                         PathRow{"c:relative", std::nullopt},  // not drive form
                                         PathRow{":\\x", std::nullopt},
                                         PathRow{"/src/main.cpp", std::nullopt},
                                         PathRow{"", std::nullopt}));

struct DriveFormRow {
    const char* linux;
    std::optional<std::string> entry;
};

class LinuxToEntry : public testing::TestWithParam<DriveFormRow> {};

TEST_P(LinuxToEntry, UsesTheClosestMappedFolder) {
    KELMORA_POSIX_ONLY("Linux paths");
    DriveMap map;
    map.Map('d', "/media/ann/usb");
    EXPECT_EQ(map.ToDriveForm(GetParam().linux), GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LinuxToEntry,
    testing::Values(DriveFormRow{"/home/ann/a.cpp", "c:\\home\\ann\\a.cpp"},
                    DriveFormRow{"/", "c:\\"}, DriveFormRow{"/media/ann/usb/x/y.h", "d:\\x\\y.h"},
                    DriveFormRow{"/media/ann/usbstick/y.h", "c:\\media\\ann\\usbstick\\y.h"},
                    DriveFormRow{"/home/a\\b.c", std::nullopt},
                    DriveFormRow{"relative/a.c", std::nullopt}));

TEST(DriveMap, MappingAndUnmapping) {
    KELMORA_POSIX_ONLY("Linux paths");
    DriveMap map;
    EXPECT_EQ(map.Letters(), std::vector<char>{'c'});
    map.Map('Q', "/srv");
    map.Map('c', "");
    EXPECT_EQ(map.Letters(), std::vector<char>{'q'});
    EXPECT_EQ(map.ToLinuxPath("c:\\a"), std::nullopt);
    EXPECT_EQ(map.ToDriveForm("/a"), std::nullopt);
    EXPECT_EQ(map.ToDriveForm("/srv/a"), "q:\\a");
}

// On Windows the drive map passes the system's drives through; a letter mapped to a folder
// stands for it, a removed one for nothing.
class EntryToWindows : public testing::TestWithParam<PathRow> {};

TEST_P(EntryToWindows, OpensAsItIsOrThroughTheMappedFolder) {
    KELMORA_WINDOWS_ONLY("Windows paths");
    DriveMap map;
    map.Map('d', "C:\\media\\usb\\");
    map.Map('e', "");
    EXPECT_EQ(map.ToLinuxPath(GetParam().entry), GetParam().linux);
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryToWindows,
                         testing::Values(PathRow{"c:\\src\\main.cpp", "c:\\src\\main.cpp"},
                                         PathRow{"C:\\SRC\\MAIN.CPP", "c:\\SRC\\MAIN.CPP"},
                                         PathRow{"c:\\", "c:\\"},
                                         PathRow{"d:\\x\\y.h", "C:\\media\\usb\\x\\y.h"},
                                         PathRow{"e:\\x.h", std::nullopt},     // removed
                                         PathRow{"c:relative", std::nullopt},  // not drive form
                                         PathRow{"\\\\server\\share\\a.c", std::nullopt},
                                         PathRow{"", std::nullopt}));

class WindowsToEntry : public testing::TestWithParam<DriveFormRow> {};

TEST_P(WindowsToEntry, UsesTheClosestMappedFolder) {
    KELMORA_WINDOWS_ONLY("Windows paths");
    DriveMap map;
    map.Map('d', "C:\\media\\usb");
    EXPECT_EQ(map.ToDriveForm(GetParam().linux), GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WindowsToEntry,
    testing::Values(DriveFormRow{"C:\\Users\\ann\\a.cpp", "c:\\Users\\ann\\a.cpp"},
                    DriveFormRow{"c:/Users/ann/a.cpp", "c:\\Users\\ann\\a.cpp"},
                    DriveFormRow{"C:\\", "c:\\"},
                    DriveFormRow{"C:\\MEDIA\\usb\\x\\y.h", "d:\\x\\y.h"},
                    DriveFormRow{"C:\\media\\usbstick\\y.h", "c:\\media\\usbstick\\y.h"},
                    DriveFormRow{"\\\\server\\share\\a.c", std::nullopt},
                    DriveFormRow{"relative\\a.c", std::nullopt}));

TEST(DriveMap, WindowsDrivesPassThroughUnlessRemoved) {
    KELMORA_WINDOWS_ONLY("the system's drives");
    DriveMap map;
    const std::vector<char> letters = map.Letters();
    EXPECT_NE(std::find(letters.begin(), letters.end(), 'c'), letters.end());
    map.Map('c', "");
    map.Map('Q', "C:\\srv");
    const std::vector<char> after = map.Letters();
    EXPECT_EQ(std::find(after.begin(), after.end(), 'c'), after.end());
    EXPECT_NE(std::find(after.begin(), after.end(), 'q'), after.end());
    EXPECT_EQ(map.ToLinuxPath("c:\\a"), std::nullopt);
    EXPECT_EQ(map.ToDriveForm("C:\\srv\\a"), "q:\\a");
}

TEST(DriveMap, IsDriveForm) {
    EXPECT_TRUE(IsDriveForm("c:\\"));
    EXPECT_TRUE(IsDriveForm("Z:\\x"));
    EXPECT_FALSE(IsDriveForm("c:"));
    EXPECT_FALSE(IsDriveForm("1:\\x"));
    EXPECT_FALSE(IsDriveForm("c:/x"));
}

}  // namespace
