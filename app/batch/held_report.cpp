#include "app/batch/held_report.h"

#include <cstdio>

#include "app/exit_codes.h"
#include "journal/journal_reader.h"
#include "os/port_discovery.h"

namespace {

// A journal is any file: what it says reaches the terminal without its control bytes
// (C0, DEL, and C1 in their UTF-8 form).
std::string printable(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80) {
            shown += '?';
            ++i;
        } else {
            shown += c < 0x20 || c == 0x7F ? '?' : char(c);
        }
    }
    return shown;
}

int unknown(const std::string& why) {
    std::fprintf(stderr, "torvan: %s\n", printable(why).c_str());
    return EXIT_FAILED;
}

}  // namespace

int scriptedHeld(const std::string& journalPath, const PortChoice& port) {
    const std::string portName = "COM" + std::to_string(port.index + 1);
    const std::string device =
        port.device.empty() ? os::discoverPorts().devices[std::size_t(port.index)] : port.device;
    if (journalPath.empty())
        return unknown("--held reads the journal: name it with --journal FILE or TORVAN_JOURNAL");
    if (device.empty()) return unknown(portName + " has no serial device on this machine");
    const std::string where = portName + " = " + device;
    std::string problem;
    const auto held = journal::lastDownload(journalPath, device, &problem);
    if (!problem.empty())
        return unknown(problem + "\nWhat the controller on " + where + " holds is not known.");
    if (!held)
        return unknown("The journal " + journalPath + " has no download to " + where +
                       ": what its controller holds is not known.");
    if (!held->ok)
        return unknown("The table in the controller on " + where +
                       " is not known: the last download, of " + held->project + " on " +
                       held->time + " by " + held->user + ", ended in an error:\n" + held->cause);
    std::printf("The controller on %s holds, as of %s:\n", printable(where).c_str(),
                printable(held->time).c_str());
    std::printf("  project   %s\n", printable(held->project).c_str());
    std::printf("  mode      %s\n", motionModeName(held->mode));
    std::printf("  sha256    %s\n",
                held->sha256.empty() ? "(the file could not be read)" : held->sha256.c_str());
    std::printf("  checksum  %d\n", held->checksum);
    std::printf("  sent by   %s on %s\n", printable(held->user).c_str(),
                printable(held->port).c_str());
    if (held->edited)
        std::printf("  note      the table had been edited on screen since the file was saved\n");
    return EXIT_DONE;
}
