#include "engine/DriveMap.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct PathRow {
    const char* entry;
    std::optional<std::string> linux;
};

class EntryToLinux : public testing::TestWithParam<PathRow> {};

TEST_P(EntryToLinux, OpensThroughTheMappedFolder) {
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
    DriveMap map;
    EXPECT_EQ(map.Letters(), std::vector<char>{'c'});
    map.Map('Q', "/srv");
    map.Map('c', "");
    EXPECT_EQ(map.Letters(), std::vector<char>{'q'});
    EXPECT_EQ(map.ToLinuxPath("c:\\a"), std::nullopt);
    EXPECT_EQ(map.ToDriveForm("/a"), std::nullopt);
    EXPECT_EQ(map.ToDriveForm("/srv/a"), "q:\\a");
}

TEST(DriveMap, IsDriveForm) {
    EXPECT_TRUE(IsDriveForm("c:\\"));
    EXPECT_TRUE(IsDriveForm("Z:\\x"));
    EXPECT_FALSE(IsDriveForm("c:"));
    EXPECT_FALSE(IsDriveForm("1:\\x"));
    EXPECT_FALSE(IsDriveForm("c:/x"));
}

}  // namespace
