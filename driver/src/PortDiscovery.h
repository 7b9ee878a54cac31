// Finding the printer's serial port: the list of serial ports with their
// human-readable names, and the choice of the first USB serial adapter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vendel {

struct PortEntry {
    int number = 0;          // n of the device id "COMn"
    std::string name;        // human-readable name; empty when none is known
    std::string devicePath;  // what to open
};

// Number of a device id that starts with "COM" (any case) followed by a
// non-empty run of digits and ':' only; nothing for any other id.
std::optional<int> parseDeviceId(std::string_view deviceId);

// Entries of a VENDEL_PORTS value ("id|name|path;..."), filtered by the
// device id rules. Presence of the paths is not checked here.
std::vector<PortEntry> parsePortsVariable(std::string_view value);

// USB serial ttys found under a sysfs class folder (/sys/class/tty),
// named the way the other platform names the same hardware.
std::vector<PortEntry> listSysfsPorts(const std::string& classDir, const std::string& devDir = "/dev");

// The system's serial ports now: VENDEL_PORTS entries whose path exists
// when the variable is set, else the USB serial ttys.
std::vector<PortEntry> enumerateSerialPorts();

// Index of the first entry whose name contains one of the adapter name
// fragments (case-sensitive), or nothing.
std::optional<std::size_t> findPrinterPort(const std::vector<PortEntry>& ports);

}  // namespace vendel
