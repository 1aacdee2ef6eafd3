/*
 * Answers from the journal what the controller on the chosen port was last sent. The port choice
 * is turned into a device, the device selects its last download record, and only a record whose
 * download ended well is printed on standard output. The other outcomes share one helper, which
 * writes the reason on standard error and gives the failing exit code.
 */
#include "app/batch/held_report.h"

#include <cstdio>

#include "app/batch/printable.h"
#include "app/exit_codes.h"
#include "journal/journal_reader.h"
#include "os/port_discovery.h"

namespace {

int unknown(const std::string& why) {
    std::fprintf(stderr, "torvan: %s\n", printable(why).c_str());
    return EXIT_FAILED;
}

}  // namespace

int scriptedHeld(const std::string& journalPath, const PortChoice& port) {
    // The index counts from 0 and the name from 1: index 2 is COM3.
    const std::string portName = "COM" + std::to_string(port.index + 1);
    const std::string device =
        port.device.empty() ? os::discoverPorts().devices[std::size_t(port.index)] : port.device;
    if (journalPath.empty())
        return unknown("--held reads the journal: name it with --journal FILE or TORVAN_JOURNAL");
    if (device.empty()) return unknown(portName + " has no serial device on this machine");
    const std::string where = portName + " = " + device;
    std::string problem;
    const auto held = journal::lastDownload(journalPath, device, &problem);
    // Tested before the record, since an empty result together with a problem does not mean that
    // there was no download.
    if (!problem.empty())
        return unknown(problem + "\nWhat the controller on " + where + " holds is not known.");
    if (!held)
        return unknown("The journal " + journalPath + " has no download to " + where +
                       ": what its controller holds is not known.");
    // A failed last download leaves the table unknown; no earlier success is reported in its
    // place.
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
