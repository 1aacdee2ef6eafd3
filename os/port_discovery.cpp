/*
 * Builds the table that maps COM1..COM4 to device paths, and reports on it. The environment is
 * asked first; if it sets nothing, on-board UARTs and then USB adapters are gathered from sysfs
 * and /dev, sorted, and dealt into the four slots in that order. Nothing is kept between calls, so
 * each discovery looks at the machine afresh. Counting and describing work on a finished table and
 * check again whether its devices exist.
 */
#include "os/port_discovery.h"

#include "os/low_latency.h"
#include "os/real_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace os {
namespace {

// A directory that cannot be opened gives an empty list, so a machine without by-id links needs no
// special case. readdir promises no order, so callers sort.
std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

// stat follows links, so a by-id link whose adapter is gone counts as missing.
bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// "ttyUSB12" -> 12; names without a number sort first.
long numberOf(const std::string& name) {
    const size_t digits = name.find_first_of("0123456789");
    return digits == std::string::npos ? -1 : std::strtol(name.c_str() + digits, nullptr, 10);
}

// Compares the text before the first digit, then the number as a number: ttyS2 comes before
// ttyS10, which plain string order would reverse.
bool byKindAndNumber(const std::string& a, const std::string& b) {
    const std::string kindA = a.substr(0, a.find_first_of("0123456789"));
    const std::string kindB = b.substr(0, b.find_first_of("0123456789"));
    if (kindA != kindB) return kindA < kindB;
    return numberOf(a) < numberOf(b);
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The kernel lists every possible 8250 port; only those with a UART type answer.
// sysfs tells the type without opening the device, which would raise its modem lines.
bool hasRealUart(const std::string& root, const std::string& name) {
    std::ifstream typeFile(root + "/sys/class/tty/" + name + "/type");
    int type = 0;
    if (typeFile >> type) return type != PORT_UNKNOWN;
    // Reached only when sysfs gives no readable type. O_NONBLOCK keeps the open from waiting for a
    // carrier, and O_NOCTTY keeps the port from becoming the controlling terminal.
    const int fd =
        ::open((root + "/dev/" + name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    serial_struct info{};
    const bool known = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return known;
}

std::vector<std::string> onBoardUarts(const std::string& root) {
    std::vector<std::string> names;
    for (const std::string& name : entriesOf(root + "/sys/class/tty")) {
        // The device test comes first, so an entry without one is dropped before hasRealUart might
        // open it.
        if (startsWith(name, "ttyS") && exists(root + "/sys/class/tty/" + name + "/device") &&
            hasRealUart(root, name)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end(), byKindAndNumber);
    std::vector<std::string> devices;
    devices.reserve(names.size());
    for (const std::string& name : names) devices.push_back(root + "/dev/" + name);
    return devices;
}

std::vector<std::string> usbAdapters(const std::string& root) {
    const std::vector<std::string> entries = entriesOf(root + "/dev");
    std::vector<std::string> names;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(names),
                 [](const std::string& name) {
                     return startsWith(name, "ttyUSB") || startsWith(name, "ttyACM");
                 });
    std::sort(names.begin(), names.end(), byKindAndNumber);

    // A stable name keeps its COM number when the adapter comes back under another ttyUSBn.
    std::set<std::string> withStableName;
    const std::string byId = root + "/dev/serial/by-id";
    std::vector<std::string> links = entriesOf(byId);
    std::sort(links.begin(), links.end());
    std::vector<std::string> devices;
    for (const std::string& link : links) {
        const std::string target = realPath(byId + "/" + link);
        for (const std::string& name : names) {
            // Both sides are resolved, so they match even when root itself runs through a link.
            // The empty test matters because a dangling link and a vanished node both resolve to
            // "" and would look equal. The insert lets an adapter with two links in once, under
            // the link that sorts first.
            if (!target.empty() && target == realPath(root + "/dev/" + name) &&
                withStableName.insert(name).second) {
                devices.push_back(byId + "/" + link);
            }
        }
    }
    for (const std::string& name : names) {
        if (!withStableName.count(name)) devices.push_back(root + "/dev/" + name);
    }
    return devices;
}

}  // namespace

std::optional<PortTable> portTableFromEnvironment() {
    PortTable table;
    bool anySet = false;
    for (size_t i = 0; i < table.devices.size(); ++i) {
        const std::string name = "TORVAN_COM" + std::to_string(i + 1);
        if (const char* value = std::getenv(name.c_str())) {
            // A variable set to an empty string counts too: it leaves its slot empty yet still
            // turns the machine search off.
            anySet = true;
            table.devices[i] = value;
        }
    }
    if (!anySet) return std::nullopt;
    table.source = "set by TORVAN_COM1..TORVAN_COM4";
    return table;
}

PortTable discoverMachinePorts(const std::string& root) {
    std::vector<std::string> found = onBoardUarts(root);
    const std::vector<std::string> usb = usbAdapters(root);
    found.insert(found.end(), usb.begin(), usb.end());

    PortTable table;
    table.source = "found on this machine";
    // With two UARTs and three adapters, COM3 and COM4 take the first two adapters and the third
    // is left out.
    for (size_t i = 0; i < table.devices.size() && i < found.size(); ++i)
        table.devices[i] = found[i];
    return table;
}

PortTable discoverPorts() {
    if (std::optional<PortTable> fromEnvironment = portTableFromEnvironment())
        return *fromEnvironment;
    return discoverMachinePorts();
}

int countPresentPorts(const PortTable& table) {
    int count = 0;
    // The size test must precede the indexing. A gap ends the count: with only COM2 set, the
    // result is 0.
    while (count < static_cast<int>(table.devices.size()) && !table.devices[count].empty() &&
           exists(table.devices[count])) {
        ++count;
    }
    return count;
}

std::vector<std::string> describePortTable(const PortTable& table, const std::string& root) {
    std::vector<std::string> lines{"Serial ports (" + table.source + "):"};
    for (size_t i = 0; i < table.devices.size(); ++i) {
        const std::string& device = table.devices[i];
        std::string line = "COM" + std::to_string(i + 1) + "  ";
        if (device.empty()) {
            line += "(none)";
        } else {
            line += device;
            // The table's paths already carry root, so it is passed on only for the sysfs lookup
            // of the timer.
            if (!exists(device)) {
                line += " (not present)";
            } else if (const std::optional<int> timer = readLatencyTimerMs(device, root)) {
                line += " (latency timer " + std::to_string(*timer) + " ms";
                line += *timer > 1 ? "; torvan asks for 1 ms)" : ")";
            }
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace os
