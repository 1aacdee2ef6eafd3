// torvan: the operator console of a two-axis stepper-motor controller.

#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/batch/control_client.h"
#include "app/batch/held_report.h"
#include "app/batch/scripted_commands.h"
#include "app/bounded_window_size.h"
#include "app/command_line.h"
#include "app/console_app.h"
#include "app/exit_codes.h"
#include "app/fault_description.h"
#include "app/input/library_replacements.h"
#include "app/journal/console_journal.h"
#include "app/operator_mode.h"
#include "app/screen_size.h"
#include "data/visible_characters.h"
#include "os/control_socket.h"
#include "os/crash_release.h"
#include "os/port_discovery.h"
#include "os/resize_signal.h"
#include "os/terminal_settings.h"
#include "os/termination_signals.h"
#include "serial/serial_port.h"
#include "ui/themes.h"

namespace {

void printHelp() {
    std::printf(
        "Usage: torvan [--trace FILE] [--journal FILE] [--high-contrast] [--operator]\n"
        "              [--control SOCKET [--control-group NAME]]\n"
        "       torvan [--trace FILE] [--journal FILE] --download PROJECT [--port PORT]\n"
        "       torvan [--trace FILE] [--journal FILE] --send-settings [--port PORT]\n"
        "       torvan [--trace FILE] [--journal FILE] --run-macro N [--project PROJECT]\n"
        "              [--port PORT]\n"
        "       torvan [--trace FILE] [--journal FILE] --run-position N | --go-zero |\n"
        "              --stop [--port PORT]\n"
        "       torvan [--journal FILE] --held [--port PORT]\n"
        "       torvan --control SOCKET COMMAND...\n"
        "       torvan --check PROJECT | --print PROJECT\n"
        "The operator console of a two-axis stepper-motor controller on a serial line.\n"
        "It keeps torvan.stp and torvan.cfg in the current directory.\n"
        "\n"
        "  --trace FILE        write every frame sent, its reply and its time, to FILE\n"
        "                      (also TORVAN_TRACE=FILE; the option wins when both are set)\n"
        "  --journal FILE      append a line to FILE for each event that reaches the\n"
        "                      controller or the files: downloads, settings, runs, Stops,\n"
        "                      loads, saves (also TORVAN_JOURNAL=FILE; see man torvan)\n"
        "  --held              what the journal says the controller on the port holds:\n"
        "                      exit 0 with it, or 1 when that is not known\n"
        "  --download PROJECT  without the screen: load the project file, download its\n"
        "                      table into the controller, report on standard error\n"
        "  --send-settings     without the screen: send torvan.stp's settings\n"
        "  --run-macro N       without the screen: start macro N (1 .. 10) as F5 does,\n"
        "                      and print its estimate\n"
        "  --project PROJECT   with --run-macro: the project downloaded last, for the\n"
        "                      estimate where the journal does not know it\n"
        "  --run-position N    without the screen: start stored position N (1 .. 10)\n"
        "  --go-zero, --stop   without the screen: Go position 0 (F2), Stop (F6)\n"
        "  --port PORT         the port of the commands without the screen and --held:\n"
        "                      COM1 .. COM4\n"
        "                      (the default COM1) or a device path\n"
        "  --control SOCKET    the console listens at SOCKET, a Unix socket, for a line\n"
        "                      computer's commands (also TORVAN_CONTROL=SOCKET; see\n"
        "                      man torvan)\n"
        "  --control-group NAME  let the members of group NAME use the socket too\n"
        "  --control SOCKET COMMAND...\n"
        "                      send COMMAND (its words joined by blanks: status, stop,\n"
        "                      run macro N, run position N, zero) to the console\n"
        "                      listening at SOCKET and print its answer; exit 0 when it\n"
        "                      answers \"ok\":true\n"
        "  --check PROJECT     load the project file as the console would here, in\n"
        "                      torvan.stp's motion mode; exit 0, or 1 with the reason\n"
        "  --print PROJECT     the same, and list its macros and positions\n"
        "  --high-contrast     hot keys, texts and focused items in colours that stand out\n"
        "                      (also TORVAN_HIGH_CONTRAST=1)\n"
        "  --operator          operator mode: load, download, run, jog and stop; the\n"
        "                      editors, the Motor control setup, the port choice and\n"
        "                      Save are refused (also TORVAN_OPERATOR=1)\n"
        "  -V, --version       show the version\n"
        "  -h, --help          show this text\n"
        "An option's value may also follow it after '=' (--port=COM2).\n"
        "\n"
        "TORVAN_COM1 .. TORVAN_COM4 name the device of each COM port; when any of them is\n"
        "set they alone define the ports. TORVAN_JOYSTICK names the joystick device\n"
        "(default /dev/input/js0). NO_COLOR=1 selects the black-and-white palette.\n"
        "\n"
        "While it has a port, torvan asks a USB adapter for low latency (1 ms instead of\n"
        "its latency timer) and gives it back its own setting afterwards; the open line\n"
        "of the trace says whether it took.\n"
        "\n"
        "When another console holds the port, a command without the screen names it, and\n"
        "its control socket where it has one.\n"
        "\n"
        "Exit status: 0 after Quit or a scripted command that succeeded, 1 when a scripted\n"
        "command failed, 2 for a wrong command line or a terminal smaller than 80 x 25,\n"
        "3 when there is no terminal the console can use, 70 after an internal fault,\n"
        "128 + N after signal N. After a fault, SIGHUP or SIGTERM, edits not saved are\n"
        "kept in PROJECT.save beside the project.\n"
        "\n"
        "COM ports of this run:\n");
    // A device's name comes from the environment: its bytes are shown, not obeyed.
    for (const auto& line : os::describePortTable(os::discoverPorts()))
        std::printf("  %s\n", printable(line).c_str());
}

int usageError(const std::string& text) {
    std::fprintf(stderr, "torvan: %s (see torvan --help)\n", printable(text).c_str());
    return EXIT_USAGE;
}

// Without a terminal on both sides the screen library ends the program itself, with exit
// code 0 or an abort; the reason is told here instead.
std::string terminalProblem() {
    if (!isatty(STDIN_FILENO)) return "standard input is not a terminal";
    if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal";
    const char* name = ttyname(STDIN_FILENO);
    if (!name) return std::string("the terminal cannot be opened: ") + std::strerror(errno);
    const int fd = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::string("the terminal ") + name + " cannot be opened: " + std::strerror(errno);
    close(fd);
    return {};
}

// A screen too small for the layouts is refused with a plain message, not drawn broken.
bool screenLargeEnough() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return true;  // unknown: try
    if (size.ws_col >= MIN_COLUMNS && size.ws_row >= MIN_ROWS) return true;
    std::fprintf(stderr,
                 "torvan needs a terminal of at least %d x %d characters; this one is %d x %d.\n",
                 MIN_COLUMNS, MIN_ROWS, size.ws_col, size.ws_row);
    return false;
}

// Every ending gives the device and the terminal back: a request to end through the
// loop, a crash from the handler. Under the sanitizers a crash is theirs to report.
void catchSignals() {
    os::catchTerminationSignals();
    os::catchResizeSignal();
#ifndef __SANITIZE_ADDRESS__
    os::catchCrashSignals();
#endif
}

// The control socket of the run, when one is asked for: listening before the screen starts,
// or a message why not. Removed by its destructor at every ending, by the crash handler
// after a crash.
struct ControlChoice {
    std::string path;
    std::optional<gid_t> group;
};

struct CrashPathRecord {
    CrashPathRecord() = default;
    CrashPathRecord(const CrashPathRecord&) = delete;
    CrashPathRecord& operator=(const CrashPathRecord&) = delete;
    ~CrashPathRecord() { os::forgetPathForCrash(); }
};

bool listenForControl(os::ControlSocket& socket, const ControlChoice& choice, Trace& trace) {
    if (choice.path.empty()) return true;
    const os::ControlResult listened = socket.listen(choice.path, choice.group);
    if (!listened.ok()) {
        std::fprintf(stderr, "torvan: no control socket: %s\n", listened.detail.c_str());
        return false;
    }
    trace.event("control socket: listening at " + choice.path);
    os::keepPathForCrash(choice.path.c_str());
    return true;
}

int runConsole(ControllerLink& link, ConsoleJournal& journal, char* program, bool operatorMode,
               const ControlChoice& control) {
    if (const std::string problem = terminalProblem(); !problem.empty()) {
        std::fprintf(stderr, "torvan: %s; the console needs one.\n", printable(problem).c_str());
        return EXIT_NO_TERMINAL;
    }
    if (!screenLargeEnough()) return EXIT_USAGE;
    const CrashPathRecord forgotLast;  // after the socket has removed its path
    os::ControlSocket socket;
    if (!listenForControl(socket, control, link.trace)) return EXIT_USAGE;
    // Said before the screen is drawn over it; a terminal with an alternate screen shows it
    // again at the end.
    const ReplacementCheck replacements = checkLibraryReplacements();
    for (const std::string& lost : replacements.lost) {
        link.trace.event(lost);
        std::fprintf(stderr, "torvan: %s\n", lost.c_str());
    }
    if (replacements.refuse) {
        const char* refusal =
            "the console does not start: a Stop must not wait on the wall clock "
            "(the README names the supported platform)";
        link.trace.event(refusal);
        std::fprintf(stderr, "torvan: %s\n", refusal);
        return EXIT_NO_TERMINAL;
    }
    // Before the screen library starts, which writes while the terminal is still cooked,
    // and given back after the library has put back what it found.
    const os::TerminalSettingsKept terminal(STDIN_FILENO, STDOUT_FILENO);
    catchSignals();
    // Our own options are taken out; the screen library sees only what it should.
    static char noQueries[] =
        "--no-terminal-data-request";  // do not wait for answers no terminal gives
    char* screenArgs[] = {program, noQueries, nullptr};
    int status = EXIT_DONE;
    std::string farewell;
    boundWindowSize();
    try {
        TConsoleApp app(2, screenArgs, link, journal, operatorMode,
                        socket.listening() ? &socket : nullptr);
        try {
            status = app.exec();  // 0 after Quit, 128 + the signal after a request to end
        } catch (...) {
            // A fault of the program, not of the terminal: the edits are kept aside before
            // the destructors give the device and the terminal back.
            status = EXIT_INTERNAL_FAULT;
            app.endAfterFault(describeCurrentException());
        }
        farewell = app.farewell();
    } catch (...) {
        // The library tells a terminal it cannot use by its own exit, not by an exception.
        std::fprintf(stderr, "torvan: internal fault while starting: %s\n",
                     describeCurrentException().c_str());
        return EXIT_INTERNAL_FAULT;
    }
    std::fputs(farewell.c_str(), stderr);
    return status;
}

// The run's last line in the journal, and, after the screen is given back, what could not
// be written to it.
int ended(ConsoleJournal& journal, int status) {
    journal.ended(status);
    journal.sayProblemAtExit();
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    const CommandLineReading reading = readCommandLine(argc, argv);
    if (!reading.refusal.empty()) return usageError(reading.refusal);
    const CommandLine& line = reading.line;
    if (line.help) {
        printHelp();
        return EXIT_DONE;
    }
    if (line.version) {
        std::printf("torvan %s\n", TORVAN_VERSION);
        return EXIT_DONE;
    }
    if (line.highContrast) preferHighContrast();
    if (!line.controlCommand.empty()) return scriptedControl(*line.control, line.controlCommand);
    // Told before any file is touched, as every other wrong word of the line.
    ControlChoice control{line.control.value_or(""), std::nullopt};
    if (control.path.empty())
        if (const char* fromEnvironment = std::getenv("TORVAN_CONTROL"))
            control.path = fromEnvironment;
    if (line.controlGroup) {
        if (control.path.empty()) return usageError("--control-group belongs to --control");
        const group* found = getgrnam(line.controlGroup->c_str());
        if (!found) return usageError("--control-group: no group " + *line.controlGroup);
        control.group = found->gr_gid;
    }
    if (line.check) return scriptedCheck(*line.check);
    if (line.print) return scriptedPrint(*line.print);
    // The one link of the run; its trace tells a write error as main returns, after the
    // screen is given back.
    ControllerLink link;
    ConsoleJournal journal(link);
    journal.open(line.journal ? line.journal->c_str() : nullptr);
    const PortChoice port = line.port.value_or(PortChoice{});
    if (line.held) return scriptedHeld(journal.path(), port);
    const Status traced =
        line.trace ? link.trace.start(*line.trace) : link.trace.startFromEnvironment();
    if (!traced.ok()) {
        std::fprintf(stderr, "torvan: %s\n", printable(traced.detail).c_str());
        return EXIT_USAGE;
    }
    if (line.download) return ended(journal, scriptedDownload(link, journal, *line.download, port));
    if (line.sendSettings) return ended(journal, scriptedSendSettings(link, journal, port));
    if (line.run) return ended(journal, scriptedRun(link, journal, *line.run, port));
    return ended(journal,
                 runConsole(link, journal, argv[0], operatorModeAsked(line.operatorMode), control));
}
