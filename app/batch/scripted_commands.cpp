#include "app/batch/scripted_commands.h"

#include <cstdio>
#include <filesystem>

#include "app/batch/project_listing.h"
#include "app/batch/stderr_report.h"
#include "app/exit_codes.h"
#include "app/journal/console_journal.h"
#include "app/journal/held_record.h"
#include "data/file_state.h"
#include "data/macro_path.h"
#include "data/motor_settings.h"
#include "data/program_defaults.h"
#include "data/project_commands.h"
#include "data/project_file.h"
#include "data/run_monitor.h"
#include "data/settings_file.h"
#include "data/step_table.h"
#include "data/visible_characters.h"
#include "editors/path_legend.h"
#include "journal/journal_reader.h"
#include "os/port_holder.h"
#include "os/serial_device.h"
#include "os/wire.h"
#include "serial/controller_holding.h"
#include "serial/controller_protocol.h"
#include "serial/exchange_reporter.h"
#include "serial/serial_port.h"
#include "serial/table_download.h"

namespace {

// The messages name files and devices of the user's: their bytes are shown, not obeyed.
void failed(const std::string& lines) { std::fprintf(stderr, "%s\n", printable(lines).c_str()); }

// The program data as the console starts with it, and the line open on the port.
void startUp(ControllerLink& link, Project& project, const PortChoice& port) {
    if (port.device.empty()) {
        link.installDiscoveredPorts();
    } else {
        os::PortTable table;
        table.devices[0] = port.device;
        table.source = "--port";
        link.installPortTable(table);
    }
    fillProgramDefaults(project);
    link.portIndex = port.index;
    link.setPort();
    link.initUart();
}

// The project into the step table in torvan.stp's motion mode; the reason on failure.
// quietly: the reason is not said.
bool loadProject(Project& project, const std::string& projectFile, MotionMode mode,
                 bool quietly = false) {
    bool loaded = true;
    // A project of the other motion mode is refused with its mode named: its table would go
    // down laid out wrongly.
    loadChosenProject(project, "", projectFile, mode, [&](const std::string& lines) {
        loaded = false;
        if (!quietly) failed(lines);
    });
    return loaded;
}

// The project loaded here, nothing sent; what it is said on standard output.
bool loadedHere(Project& project, const std::string& projectFile, MotorSettings& settings) {
    fillProgramDefaults(project);
    readSettingsFile(settings);
    const MotionMode mode = settings.motionMode;
    if (!loadProject(project, projectFile, mode)) return false;
    std::printf("%s: a %s project\n", printable(projectFile).c_str(), motionModeName(mode));
    return true;
}

// A word a shell takes as it is, or else the word in single quotes.
std::string shellWord(const std::string& word) {
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "abcdefghijklmnopqrstuvwxyz"
                                            "0123456789_./:@%+=,-") == std::string::npos;
    if (plain) return word;
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// After an open refused as busy: who holds the port, and how to reach it where it listens.
// socketCommand: the control socket's words for what this run meant to do; empty for none.
void tellHolder(const ControllerLink& link, const PortChoice& port,
                const std::string& socketCommand) {
    const Status problem = link.linkProblem();
    if (problem.ok() || problem.detail.find(os::DEVICE_BUSY) == std::string::npos) return;
    const auto& devices = link.installedPortTable().devices;
    const std::size_t index = std::size_t(port.index);
    if (index >= devices.size()) return;
    const auto holder = os::findPortHolder(devices[index]);
    if (!holder) return;
    const std::string name = link.portName() + " is held by " + printable(holder->program) +
                             " (pid " + std::to_string(holder->pid) + ")";
    // A path with control bytes shown as '?' would be no command to copy.
    if (socketCommand.empty() || holder->controlPath.empty() ||
        printable(holder->controlPath) != holder->controlPath) {
        failed(name + ".");
        return;
    }
    failed(name + "; send it the command with: torvan --control " + shellWord(holder->controlPath) +
           " " + shellWord(socketCommand));
}

std::string socketCommandOf(const ScriptedRun& run) {
    const std::string item = std::to_string(run.index + 1);
    switch (run.action) {
    case ScriptedAction::RunMacro:
        return "run macro " + item;
    case ScriptedAction::RunPosition:
        return "run position " + item;
    case ScriptedAction::GoZero:
        return "zero";
    case ScriptedAction::Stop:
        break;
    }
    return "stop";
}

// The table a started macro's estimate is taken from, and whose it is.
struct EstimateSource {
    std::optional<StepTable> table;
    std::string whose;  // or, without a table, why there is no estimate
};

// What the controller runs is what it holds, which cannot be read back. The journal's last
// download to the port's device is its witness, taken as a restarted console takes it: the
// project file still holds the bytes sent, in this mode, and the controller confirmed
// them. Where the journal knows of no download there, the project named is taken at its
// word.
EstimateSource estimateSource(const ControllerLink& link, const ConsoleJournal& journal,
                              const Project& named, const std::string& namedFile, MotionMode mode) {
    const std::optional<journal::DownloadRecord> record =
        journal.active() && !link.chosenDevice().empty()
            ? journal::lastDownload(journal.path(), link.chosenDevice())
            : std::nullopt;
    if (record) {
        Project sent;
        fillProgramDefaults(sent);
        ControllerHolding holding;
        if (loadProject(sent, record->project, mode, true) &&
            adoptLoadedProject(journal, link, sent, mode, holding))
            return {holding.held(link.portName())->table,
                    "the table of " + record->project + " downloaded " + record->time};
        return {std::nullopt,
                "the journal's last download to " + link.portName() + " is not a table known here"};
    }
    if (namedFile.empty()) return {std::nullopt, "--project names the project downloaded"};
    return {named.stepTable, "the table of " + namedFile};
}

std::string estimateLine(int macro, const EstimateSource& source, const MotorSettings& settings) {
    const std::string name = storedItemName(true, macro);
    if (!source.table) return name + ": no estimate (" + printable(source.whose) + ")";
    const StepTable& table = *source.table;
    const int64_t units = runTime(macroPathSteps(table, settings, macro, table.macroLength[macro]));
    return name + ": about " + runTimeText(units) +
           (settings.periodicity ? " a run (it repeats)" : "") + ", by " + printable(source.whose);
}

// As F2 and F6 send it: one byte, no reply to wait for.
ExchangeResult sendOneByte(ControllerLink& link, uint8_t command) {
    link.sendByte(command);
    if (link.waitUntilSent()) return {};
    return reportExchange(Exchange::OneByte,
                          exchangeFailure(link, ExchangeProblem::LinkLost, ExchangeStep::Command));
}

// The exchanges' outcomes reach the journal first, then standard error.
class JournalBetween {
public:
    JournalBetween(ConsoleJournal& journal, StderrReport& report) : journal_(journal) {
        journal.passOnTo(&report);
        setExchangeReporter(&journal);
    }
    ~JournalBetween() {
        setExchangeReporter(nullptr);
        journal_.passOnTo(nullptr);
    }
    JournalBetween(const JournalBetween&) = delete;
    JournalBetween& operator=(const JournalBetween&) = delete;

private:
    ConsoleJournal& journal_;
};

}  // namespace

int scriptedDownload(ControllerLink& link, ConsoleJournal& journal, const std::string& projectFile,
                     const PortChoice& port) {
    Project project;
    startUp(link, project, port);
    journal.started("--download");
    MotorSettings settings;
    readSettingsFile(settings);
    const MotionMode mode = settings.motionMode;
    std::fprintf(stderr, "%s (%s) to COM%d\n", printable(projectFile).c_str(), motionModeName(mode),
                 port.index + 1);
    if (!loadProject(project, projectFile, mode)) {
        link.closeUart();
        return EXIT_FAILED;
    }
    StderrReport report;
    const JournalBetween between(journal, report);
    journal.downloadFollows(projectFile, project.stepTable, mode, false);
    const ExchangeResult sent = sendStepTable(link, project.stepTable, mode, report);
    journal.nothingFollows();
    if (!sent.ok()) tellHolder(link, port, {});
    link.closeUart();
    return exchangeExitCode(Exchange::Download, sent);
}

int scriptedSendSettings(ControllerLink& link, ConsoleJournal& journal, const PortChoice& port) {
    Project project;
    startUp(link, project, port);
    journal.started("--send-settings");
    MotorSettings settings;
    if (const FileOutcome read = readSettingsFile(settings); !read.ok()) {
        // The defaults are the console's start, not what a production line meant to send.
        // The line below names where it was looked for, and why it could not be read.
        failed(std::string("Can't read ") + SETTINGS_FILE_NAME + " !\n" +
               problemLine(std::filesystem::absolute(SETTINGS_FILE_NAME).string(), read,
                           settings.motionMode, false));
        link.closeUart();
        return EXIT_FAILED;
    }
    if (const FileOutcome timings = timingOutOfRange(settings); !timings.ok()) {
        // What the Setup dialog would refuse, the controller would take.
        failed(std::string(msgIncorrectFile) + "\n" +
               problemLine(SETTINGS_FILE_NAME, timings, settings.motionMode, false));
        link.closeUart();
        return EXIT_FAILED;
    }
    StderrReport report;
    const JournalBetween between(journal, report);
    journal.settingsFollow(settings);
    const ExchangeResult sent = sendSettings(link, settings);
    journal.nothingFollows();
    if (!sent.ok()) tellHolder(link, port, {});
    link.closeUart();
    return exchangeExitCode(Exchange::Settings, sent);
}

int scriptedCheck(const std::string& projectFile) {
    Project project;
    MotorSettings settings;
    return loadedHere(project, projectFile, settings) ? EXIT_DONE : EXIT_FAILED;
}

int scriptedPrint(const std::string& projectFile) {
    Project project;
    MotorSettings settings;
    if (!loadedHere(project, projectFile, settings)) return EXIT_FAILED;
    for (const std::string& line : projectListing(project.stepTable, settings))
        std::printf("%s\n", printable(line).c_str());
    return EXIT_DONE;
}

namespace {

const char* runName(ScriptedAction action) {
    switch (action) {
    case ScriptedAction::RunMacro:
        return "--run-macro";
    case ScriptedAction::RunPosition:
        return "--run-position";
    case ScriptedAction::GoZero:
        return "--go-zero";
    case ScriptedAction::Stop:
        break;
    }
    return "--stop";
}

}  // namespace

int scriptedRun(ControllerLink& link, ConsoleJournal& journal, const ScriptedRun& run,
                const PortChoice& port) {
    Project project;
    startUp(link, project, port);
    journal.started(runName(run.action));
    MotorSettings settings;
    readSettingsFile(settings);
    if (!run.projectFile.empty() && !loadProject(project, run.projectFile, settings.motionMode)) {
        link.closeUart();
        return EXIT_FAILED;
    }
    StderrReport report;
    ExchangeResult sent;
    Exchange exchange = Exchange::StartStored;
    {
        const JournalBetween between(journal, report);
        switch (run.action) {
        case ScriptedAction::RunMacro: {
            // A silent controller is reported by the exchange itself.
            sent = startStored(link, DEV_RUN_MACRO, uint16_t(run.index));
            if (!sent.ok()) break;
            const EstimateSource source =
                estimateSource(link, journal, project, run.projectFile, settings.motionMode);
            StartedItem started = source.table ? startedMacro(*source.table, settings, run.index)
                                               : startedMacro(StepTable{}, settings, run.index);
            started.estimated = source.table.has_value();
            journal.runStarted(started);
            std::printf("%s\n", estimateLine(run.index, source, settings).c_str());
            break;
        }
        case ScriptedAction::RunPosition:
            sent = startStored(link, DEV_RUN_POSITION, uint16_t(run.index));
            if (sent.ok()) journal.runStarted(startedPosition(run.index));
            break;
        case ScriptedAction::GoZero:
            exchange = Exchange::OneByte;
            sent = sendOneByte(link, DEV_GO_ZERO);
            if (sent.ok()) journal.wentToZero();
            break;
        case ScriptedAction::Stop:
            exchange = Exchange::OneByte;
            sent = sendOneByte(link, DEV_STOP);
            if (sent.ok()) journal.stopSent(StopPlace::AtOnce);
            break;
        }
    }
    if (!sent.ok()) tellHolder(link, port, socketCommandOf(run));
    link.closeUart();
    return exchangeExitCode(exchange, sent);
}
