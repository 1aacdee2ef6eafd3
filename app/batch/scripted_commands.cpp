#include "app/batch/scripted_commands.h"

#include <cstdio>

#include "app/batch/stderr_report.h"
#include "app/exit_codes.h"
#include "data/file_state.h"
#include "data/motor_settings.h"
#include "data/program_defaults.h"
#include "data/project_commands.h"
#include "data/project_file.h"
#include "data/settings_file.h"
#include "data/step_table.h"
#include "serial/controller_protocol.h"
#include "serial/port_table.h"
#include "serial/serial_port.h"
#include "serial/table_download.h"

namespace {

void failed(const std::string& lines) { std::fprintf(stderr, "%s\n", lines.c_str()); }

// The program data as the console starts with it, and the line open on the port.
void startUp(int16_t port) {
    installDiscoveredPorts();
    fillProgramDefaults();
    portIndex = port;
    setPort();
    initUart();
}

int outcome(const StderrReport& report) {
    if (report.confirmed()) return EXIT_DONE;
    if (!report.reported()) failed("The controller gave no answer that confirms the transfer.");
    return EXIT_FAILED;
}

}  // namespace

int scriptedDownload(const std::string& projectFile, int16_t port) {
    startUp(port);
    readSettingsFile();
    const auto mode = static_cast<MotionMode>(motorSettings.motionMode);
    std::fprintf(stderr, "%s (%s) to COM%d\n", projectFile.c_str(), motionModeName(mode), port + 1);
    bool loaded = true;
    // A project of the other motion mode is refused with its mode named: its table would go
    // down laid out wrongly.
    loadChosenProject("", projectFile, mode, [&](const std::string& lines) {
        loaded = false;
        failed(lines);
    });
    if (!loaded) {
        closeUart();
        return EXIT_FAILED;
    }
    StderrReport report;
    setExchangeReporter(&report);
    sendStepTable(stepTable, mode, report);
    setExchangeReporter(nullptr);
    closeUart();
    return outcome(report);
}

int scriptedSendSettings(int16_t port) {
    startUp(port);
    if (!readSettingsFile().ok()) {
        // The defaults are the console's start, not what a production line meant to send.
        failed(std::string("Can't read ") + SETTINGS_FILE_NAME + " !");
        closeUart();
        return EXIT_FAILED;
    }
    if (const FileOutcome timings = timingOutOfRange(motorSettings); !timings.ok()) {
        // What the Setup dialog would refuse, the controller would take.
        const auto mode = static_cast<MotionMode>(motorSettings.motionMode);
        failed(std::string(msgIncorrectFile) + "\n" +
               problemLine(SETTINGS_FILE_NAME, timings, mode, false));
        closeUart();
        return EXIT_FAILED;
    }
    StderrReport report;
    setExchangeReporter(&report);
    sendSettings();
    setExchangeReporter(nullptr);
    closeUart();
    return outcome(report);
}
