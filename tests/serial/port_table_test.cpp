/*
 * Checks where the table of four serial ports comes from and how it is counted and described. One
 * group sets the TORVAN_COM variables and follows the table into a ControllerLink; the fixture
 * clears them first and restores them afterwards. The other builds a small /sys and /dev tree in a
 * temporary directory and passes its root to the discovery, so the result does not depend on the
 * hardware of the machine running the tests.
 */
#include "os/port_discovery.h"
#include "serial/serial_port.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cstdlib>
#include <optional>

namespace {

// Restores TORVAN_COM1..4 as they were, whatever the test set.
class PortEnvironment : public ::testing::Test {
protected:
    // Also clears the variables, so that ports set in the developer's shell do not leak into a
    // test.
    void SetUp() override {
        for (int i = 1; i <= 4; ++i) {
            const char* value = std::getenv(name(i).c_str());
            // Copied into a string because the pointer from getenv may not outlive a change to the
            // environment. nullopt keeps "was unset" apart from "was empty".
            saved_[i - 1] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name(i).c_str());
        }
    }
    void TearDown() override {
        for (int i = 1; i <= 4; ++i) {
            if (saved_[i - 1])
                setenv(name(i).c_str(), saved_[i - 1]->c_str(), 1);
            else
                unsetenv(name(i).c_str());
        }
    }
    // Takes the port number 1 to 4, while saved_ and the table's devices are indexed from 0.
    static std::string name(int i) { return "TORVAN_COM" + std::to_string(i); }

    TempDir dir;

private:
    std::optional<std::string> saved_[4];
};

struct EnvironmentCase {
    const char* name;
    // Per port: nullptr unset, "" empty, "present" an existing file, "missing" a path
    // to nothing.
    const char* ports[4];
    // Ports present from COM1 up to the first one that is not: with COM1 and COM3 present and COM2
    // unset, the count is 1.
    int count;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const EnvironmentCase& c, std::ostream* out) { *out << c.name; }

const EnvironmentCase environmentCases[] = {
    {"OnePort", {"present", nullptr, nullptr, nullptr}, 1},
    {"FourPorts", {"present", "present", "present", "present"}, 4},
    {"GapStopsTheCount", {"present", nullptr, "present", nullptr}, 1},
    {"NoComOneCountsNothing", {nullptr, "present", "present", nullptr}, 0},
    {"MissingDeviceStopsTheCount", {"present", "missing", "present", nullptr}, 1},
    {"EmptyValueIsAbsent", {"present", "", "present", nullptr}, 1},
};

// PortEnvironment is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class PortTableFromEnvironment : public PortEnvironment,
                                 public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(PortTableFromEnvironment, DefinesThePortsAndTheCount) {
    // The only file made, so "missing" becomes a well-formed path with nothing behind it.
    dir.write("present", "");
    std::array<std::string, 4> expected;
    for (int i = 0; i < 4; ++i) {
        const char* port = GetParam().ports[i];
        // An unset port leaves its expected entry as "", the same as a port set to an empty value.
        if (!port) continue;
        // An empty value must stay empty; joined to the directory it could name something that
        // exists.
        expected[i] = *port ? dir.pathOf(port) : "";
        setenv(name(i + 1).c_str(), expected[i].c_str(), 1);
    }
    const os::PortTable table = os::discoverPorts();
    EXPECT_EQ(table.devices, expected);
    EXPECT_EQ(table.source, "set by TORVAN_COM1..TORVAN_COM4");

    ControllerLink link;
    link.installPortTable(table);
    // The gap limits only the count. The table itself keeps the entries after it, as the next
    // check shows.
    EXPECT_EQ(link.portCount, GetParam().count);
    EXPECT_EQ(link.installedPortTable().devices, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PortTableFromEnvironment, ::testing::ValuesIn(environmentCases),
                         [](const auto& test) { return std::string(test.param.name); });

// With the four variables cleared there is no table from the environment, and discovery falls back
// to the machine. Only the source is compared, since the devices differ from one machine to the
// next.
TEST_F(PortEnvironment, WithoutVariablesTheMachineDecides) {
    EXPECT_FALSE(os::portTableFromEnvironment().has_value());
    EXPECT_EQ(os::discoverPorts().source, "found on this machine");
}

// A /sys and /dev of a machine, made of plain files and links.
class FakeMachine {
public:
    // mkdir makes one level at a time, so each parent must come before its children.
    explicit FakeMachine(const TempDir& dir) : root(dir.path()), dir_(dir) {
        mkdir((root + "/sys").c_str(), 0755);
        mkdir((root + "/sys/class").c_str(), 0755);
        mkdir((root + "/sys/class/tty").c_str(), 0755);
        mkdir((root + "/dev").c_str(), 0755);
        mkdir((root + "/dev/serial").c_str(), 0755);
        mkdir((root + "/dev/serial/by-id").c_str(), 0755);
    }
    // type: the UART type the kernel reports; withDevice: whether hardware backs it.
    void uart(const std::string& name, int type, bool withDevice = true) {
        const std::string sys = root + "/sys/class/tty/" + name;
        mkdir(sys.c_str(), 0755);
        if (withDevice) mkdir((sys + "/device").c_str(), 0755);
        // The number ends in a newline, as it does in the kernel's own /sys files.
        dir_.write("sys/class/tty/" + name + "/type", std::to_string(type) + "\n");
        dir_.write("dev/" + name, "");
    }
    // Makes no /sys entry. The stable name is a link relative to dev/serial/by-id, so
    // "../../ttyUSB0" leads to dev/ttyUSB0 inside the fake root and not to the real /dev.
    void adapter(const std::string& name, const std::string& stableName = "") {
        dir_.write("dev/" + name, "");
        if (!stableName.empty()) {
            EXPECT_EQ(symlink(("../../" + name).c_str(),
                              (root + "/dev/serial/by-id/" + stableName).c_str()),
                      0);
        }
    }
    // The latency timer an FTDI driver shows for its tty.
    void latencyTimer(const std::string& name, int ms) {
        const std::string device = root + "/sys/class/tty/" + name + "/device";
        // An adapter has no /sys entry yet, so its directories are made here; mkdir on one that
        // exists changes nothing.
        mkdir((root + "/sys/class/tty/" + name).c_str(), 0755);
        mkdir(device.c_str(), 0755);
        dir_.write("sys/class/tty/" + name + "/device/latency_timer", std::to_string(ms) + "\n");
    }
    std::string dev(const std::string& name) const { return root + "/dev/" + name; }
    std::string byId(const std::string& name) const { return root + "/dev/serial/by-id/" + name; }

    const std::string root;

private:
    // Borrowed, so the TempDir must be declared before the machine and outlive it.
    const TempDir& dir_;
};

TEST(PortDiscovery, UartsByNumberThenAdaptersByStableName) {
    TempDir dir;
    FakeMachine machine(dir);
    machine.uart("ttyS0", 0);  // listed by the kernel, no UART behind it
    // Created before ttyS2 but expected after it: the order goes by number, where a plain
    // comparison of the names would put ttyS10 first.
    machine.uart("ttyS10", 4);
    machine.uart("ttyS2", 4);
    machine.uart("ttyS3", 4, false);  // no device link
    machine.adapter("ttyUSB0", "usb-FTDI_FT232R-if00-port0");
    machine.adapter("ttyACM0", "usb-Arduino_Uno_1234-if00");
    // The fifth usable port: two UARTs and two adapters with stable names fill the four places, so
    // this one is left out.
    machine.adapter("ttyUSB1");

    const os::PortTable table = os::discoverMachinePorts(machine.root);
    EXPECT_EQ(table.source, "found on this machine");
    EXPECT_EQ(table.devices,
              (std::array<std::string, 4>{machine.dev("ttyS2"), machine.dev("ttyS10"),
                                          machine.byId("usb-Arduino_Uno_1234-if00"),
                                          machine.byId("usb-FTDI_FT232R-if00-port0")}));
}

TEST(PortDiscovery, AdapterWithoutStableNameComesAfterThoseWithOne) {
    TempDir dir;
    FakeMachine machine(dir);
    // Has the lower number, yet comes second because ttyUSB1 has a stable name.
    machine.adapter("ttyUSB0");
    machine.adapter("ttyUSB1", "usb-Prolific-if00");

    const os::PortTable table = os::discoverMachinePorts(machine.root);
    EXPECT_EQ(table.devices, (std::array<std::string, 4>{machine.byId("usb-Prolific-if00"),
                                                         machine.dev("ttyUSB0"), "", ""}));
    EXPECT_EQ(os::countPresentPorts(table), 2);
}

TEST(PortDiscovery, DescribesTheTableForTheOperator) {
    TempDir dir;
    dir.write("ttyS0", "");
    os::PortTable table;
    table.source = "found on this machine";
    // One port of each kind: a file that exists, an empty entry and a path to nothing. Unlike the
    // count, the description goes on past the gap to COM3 and COM4.
    table.devices = {dir.pathOf("ttyS0"), "", dir.pathOf("gone"), ""};
    EXPECT_EQ(
        os::describePortTable(table),
        (std::vector<std::string>{
            "Serial ports (found on this machine):", "COM1  " + dir.pathOf("ttyS0"), "COM2  (none)",
            "COM3  " + dir.pathOf("gone") + " (not present)", "COM4  (none)"}));
}

TEST(PortDiscovery, DescribesTheLatencyTimerOfAnAdapter) {
    TempDir dir;
    FakeMachine machine(dir);
    machine.adapter("ttyUSB0", "usb-FTDI_FT232R-if00-port0");
    machine.adapter("ttyUSB1");
    // COM1 is listed by its by-id link while the timer lies under ttyUSB0, so the link has to be
    // followed to find it. 16 ms brings the note about the wanted 1 ms; the 1 ms of the other
    // adapter is shown without it.
    machine.latencyTimer("ttyUSB0", 16);
    machine.latencyTimer("ttyUSB1", 1);
    const os::PortTable table = os::discoverMachinePorts(machine.root);
    const std::vector<std::string> lines = os::describePortTable(table, machine.root);
    // A heading and four ports. This must hold before the lines are indexed below.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "COM1  " + machine.byId("usb-FTDI_FT232R-if00-port0") +
                            " (latency timer 16 ms; torvan asks for 1 ms)");
    EXPECT_EQ(lines[2], "COM2  " + machine.dev("ttyUSB1") + " (latency timer 1 ms)");
}

}  // namespace
