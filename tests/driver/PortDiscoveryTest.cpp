/*
 * Checks port discovery in layers: parsing one device id, parsing the VENDEL_PORTS variable into
 * numbered entries, picking the printer among entries by name, listing USB ttys from a sysfs-style
 * tree, and enumerateSerialPorts, which keeps only variable entries whose path exists.
 */
#include "driver/src/PortDiscovery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace vendel;
namespace fs = std::filesystem;

namespace {

TEST(PortDiscovery, DeviceIdRules) {
    // These cases fix the rules: a COM prefix in any letter case, only digits after it, and an
    // optional trailing colon; a bare "COM" has no number while "COM:" yields 0.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"COM", std::nullopt},  {"COM12", 12},       {"com7", 7},          {"CoM3:", 3},
        {"COM3:", 3},           {"COMx", std::nullopt}, {"COM1a", std::nullopt}, {"LPT1", std::nullopt},
        {"COM:", 0},            {"", std::nullopt},  {"COM 1", std::nullopt},
    };
    for (auto& [id, number] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(parseDeviceId(id), number);
    }
}

TEST(PortDiscovery, PortsVariableEntries) {
    // Of the six ';'-separated entries, "COM|..." (no number), "bad" (too few '|' fields) and the
    // empty one are dropped, leaving 7, 12 and 3 in input order.
    auto ports = parsePortsVariable("COM7|USB Serial Device (COM7)|/tmp/a;COM|USB Serial|/tmp/b;bad;COM12||/tmp/c;;"
                                    "COM3:|Communications Port|/tmp/d");
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].number, 7);
    EXPECT_EQ(ports[0].name, "USB Serial Device (COM7)");
    EXPECT_EQ(ports[0].devicePath, "/tmp/a");
    EXPECT_EQ(ports[1].number, 12);
    EXPECT_EQ(ports[1].name, "");  // listed, but can never be chosen
    EXPECT_EQ(ports[2].number, 3);
}

TEST(PortDiscovery, FirstMatchingNameWins) {
    auto port = [](const char* name) { return PortEntry{1, name, "/dev/x"}; };
    struct Case {
        std::vector<PortEntry> ports;
        std::optional<std::size_t> chosen;
    };
    // The first entry whose name matches wins, case-sensitively: after Bluetooth, index 1 beats
    // the later Serial Port entry, localized names also match, and a Communications Port never
    // does.
    const Case cases[] = {
        {{}, std::nullopt},
        {{port(""), port("Communications Port (COM1)")}, std::nullopt},
        {{port("usb serial device"), port("USB SERIAL")}, std::nullopt},  // case-sensitive
        {{port("Bluetooth"), port("USB Serial Device (COM7)"), port("USB Serial Port (COM8)")}, 1},
        {{port("USB 직렬 장치(COM4)")}, 0},
        {{port("x"), port("USB 串行设备 (COM5)")}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(findPrinterPort(c.ports), c.chosen);
}

TEST(PortDiscovery, SysfsListsUsbTtysWithTheirNames) {
    fs::path root = fs::temp_directory_path() / ("vendel-sysfs-" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* name : {"ttyACM10", "ttyACM2", "ttyUSB0", "ttyS0", "ttyACMx"}) {
        fs::create_directories(root / name);
        std::ofstream(root / name / "device") << "";
    }
    fs::create_directories(root / "ttyUSB1");  // no device: skipped
    auto ports = listSysfsPorts(root.string(), "/dev");
    fs::remove_all(root);
    // ttyS0 and ttyACMx are left out; ACM comes before USB and numbers sort numerically, so
    // ttyACM2 precedes ttyACM10.
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].name, "USB Serial Device (ttyACM2)");
    EXPECT_EQ(ports[0].devicePath, "/dev/ttyACM2");
    EXPECT_EQ(ports[0].number, 2);
    EXPECT_EQ(ports[1].name, "USB Serial Device (ttyACM10)");
    EXPECT_EQ(ports[2].name, "USB Serial Port (ttyUSB0)");
}

TEST(PortDiscovery, VariableEntriesListedOnlyWhilePathExists) {
    fs::path present = fs::temp_directory_path() / ("vendel-port-" + std::to_string(::getpid()));
    std::ofstream(present) << "";
    std::string value = "COM7|USB Serial Device (COM7)|/nonexistent/tty;COM8|USB Serial Device (COM8)|" + present.string();
    ::setenv("VENDEL_PORTS", value.c_str(), 1);
    // Only COM8's path exists, so one entry is listed; after the file is removed the list is
    // empty, so the path is checked on every call.
    auto ports = enumerateSerialPorts();
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].number, 8);
    fs::remove(present);
    EXPECT_TRUE(enumerateSerialPorts().empty());
    ::unsetenv("VENDEL_PORTS");
}

}  // namespace
