#include "app/batch/scripted_commands.h"

#include <cstdio>
#include <filesystem>

#include "app/batch/project_listing.h"
#include "app/batch/stderr_report.h"
#include "app/exit_codes.h"
#include "app/journal/console_journal.h"
#include "data/file_state.h"
#include "data/motor_settings.h"
#include "data/program_defaults.h"
#include "data/project_commands.h"
#include "data/project_file.h"
#include "data/settings_file.h"
#include "data/step_table.h"
#include "serial/controller_protocol.h"
#include "serial/serial_port.h"
#include "serial/table_download.h"

namespace {

void failed(const std::string& lines) { std::fprintf(stderr, "%s\n", lines.c_str()); }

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
bool loadProject(Project& project, const std::string& projectFile, MotionMode mode) {
    bool loaded = true;
    // A project of the other motion mode is refused with its mode named: its table would go
    // down laid out wrongly.
    loadChosenProject(project, "", projectFile, mode, [&](const std::string& lines) {
        loaded = false;
        failed(lines);
    });
    return loaded;
}

// The project loaded here, nothing sent; what it is said on standard output.
bool loadedHere(Project& project, const std::string& projectFile, MotorSettings& settings) {
    fillProgramDefaults(project);
    readSettingsFile(settings);
    const MotionMode mode = settings.motionMode;
    if (!loadProject(project, projectFile, mode)) return false;
    std::printf("%s: a %s project\n", projectFile.c_str(), motionModeName(mode));
    return true;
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

int outcome(const StderrReport& report) {
    if (report.confirmed()) return EXIT_DONE;
    if (!report.reported()) failed("The controller gave no answer that confirms the transfer.");
    return EXIT_FAILED;
}

}  // namespace

int scriptedDownload(ControllerLink& link, ConsoleJournal& journal, const std::string& projectFile,
                     const PortChoice& port) {
    Project project;
    startUp(link, project, port);
    journal.started("--download");
    MotorSettings settings;
    readSettingsFile(settings);
    const MotionMode mode = settings.motionMode;
    std::fprintf(stderr, "%s (%s) to COM%d\n", projectFile.c_str(), motionModeName(mode),
                 port.index + 1);
    if (!loadProject(project, projectFile, mode)) {
        link.closeUart();
        return EXIT_FAILED;
    }
    StderrReport report;
    const JournalBetween between(journal, report);
    journal.downloadFollows(projectFile, project.stepTable, mode, false);
    sendStepTable(link, project.stepTable, mode, report);
    journal.nothingFollows();
    link.closeUart();
    return outcome(report);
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
    sendSettings(link, settings);
    journal.nothingFollows();
    link.closeUart();
    return outcome(report);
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
        std::printf("%s\n", line.c_str());
    return EXIT_DONE;
}
