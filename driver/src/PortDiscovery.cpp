/*
 * Builds the list of serial ports from the VENDEL_PORTS variable when it is set, and otherwise
 * from the tty entries under sysfs. Each port gets a COM-style number, a display name and a path
 * to open. enumerateSerialPorts chooses the source: parsePortsVariable with parseDeviceId reads
 * the variable's id|name|path entries, and listSysfsPorts reads the ttyACM and ttyUSB entries.
 * findPrinterPort then picks the first entry in list order whose name holds one of the adapter
 * names.
 */
#include "driver/src/PortDiscovery.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

namespace vendel {

namespace {

// The adapter's name in English, Korean and Chinese.
constexpr std::string_view kAdapterNames[] = {"USB Serial", "USB 직렬", "USB 串行"};

bool pathExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Trailing number of a tty name such as ttyACM12.
bool ttyNumber(std::string_view name, std::string_view prefix, int& number) {
    // The name must be longer than the prefix, so a bare "ttyACM" is rejected. Allowing at most
    // six digits keeps atoi within int range.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = name.substr(prefix.size());
    if (rest.size() > 6) return false;
    for (char c : rest)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    number = std::atoi(std::string(rest).c_str());
    return true;
}

}  // namespace

std::optional<int> parseDeviceId(std::string_view id) {
    // At least one character must follow the prefix, and the prefix is compared
    // case-insensitively, so "com7" gives 7.
    if (id.size() <= 3) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(id[i])) != "COM"[i]) return std::nullopt;
    std::string_view rest = id.substr(3);
    for (char c : rest)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != ':') return std::nullopt;
    // Value of the leading digits ("3:" gives 3); a rest of ':' only gives 0.
    long long value = 0;
    for (char c : rest) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // The value is clamped at INT_MAX on every step, so a very long digit run gives INT_MAX
        // instead of overflowing.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

std::vector<PortEntry> parsePortsVariable(std::string_view value) {
    std::vector<PortEntry> ports;
    while (!value.empty()) {
        std::size_t end = value.find(';');
        std::string_view entry = value.substr(0, end);
        // The last entry needs no closing ';'. An empty segment such as the one between ";;" has
        // no bar and is skipped.
        value = end == std::string_view::npos ? std::string_view{} : value.substr(end + 1);
        std::size_t bar1 = entry.find('|');
        if (bar1 == std::string_view::npos) continue;
        std::size_t bar2 = entry.find('|', bar1 + 1);
        if (bar2 == std::string_view::npos) continue;
        // Only the id and the path are trimmed; the name keeps its blanks. Example: " COM3 |USB
        // Serial| /dev/ttyUSB0" gives number 3, name "USB Serial" and path "/dev/ttyUSB0".
        std::optional<int> number = parseDeviceId(trimmed(entry.substr(0, bar1)));
        if (!number) continue;
        PortEntry port;
        port.number = *number;
        port.name = std::string(entry.substr(bar1 + 1, bar2 - bar1 - 1));
        port.devicePath = std::string(trimmed(entry.substr(bar2 + 1)));
        ports.push_back(std::move(port));
    }
    return ports;
}

std::vector<PortEntry> listSysfsPorts(const std::string& classDir, const std::string& devDir) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, not an error.
    if (DIR* dir = ::opendir(classDir.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            std::string_view name = e->d_name;
            if (name.rfind("ttyACM", 0) == 0 || name.rfind("ttyUSB", 0) == 0) names.emplace_back(name);
        }
        ::closedir(dir);
    }
    // Natural order, so ttyACM2 comes before ttyACM10.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Names whose first six characters differ sort as plain strings. Within one prefix, the
        // shorter name has fewer digits and sorts first.
        if (a.compare(0, 6, b, 0, 6) != 0) return a < b;
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::vector<PortEntry> ports;
    for (const std::string& name : names) {
        int number = 0;
        bool acm = ttyNumber(name, "ttyACM", number);
        // This also drops names the prefix filter let through that have no digits or have a
        // non-digit suffix.
        if (!acm && !ttyNumber(name, "ttyUSB", number)) continue;
        if (!pathExists(classDir + "/" + name + "/device")) continue;  // virtual ttys have no device
        PortEntry port;
        port.number = number;
        // Example: ttyACM0 becomes "USB Serial Device (ttyACM0)" and ttyUSB1 becomes "USB Serial
        // Port (ttyUSB1)". Both contain the first adapter name, so findPrinterPort matches either
        // one.
        port.name = (acm ? "USB Serial Device (" : "USB Serial Port (") + name + ")";
        port.devicePath = devDir + "/" + name;
        ports.push_back(std::move(port));
    }
    return ports;
}

std::vector<PortEntry> enumerateSerialPorts() {
    if (const char* value = std::getenv("VENDEL_PORTS")) {
        std::vector<PortEntry> ports = parsePortsVariable(value);
        // A simulated printer is unplugged by removing its path.
        std::erase_if(ports, [](const PortEntry& p) { return !pathExists(p.devicePath); });
        return ports;
    }
    return listSysfsPorts("/sys/class/tty");
}

std::optional<std::size_t> findPrinterPort(const std::vector<PortEntry>& ports) {
    // For each entry in list order every fragment is tried, so the lowest index with any match
    // wins.
    for (std::size_t i = 0; i < ports.size(); ++i)
        for (std::string_view fragment : kAdapterNames)
            if (ports[i].name.find(fragment) != std::string::npos) return i;
    return std::nullopt;
}

}  // namespace vendel
