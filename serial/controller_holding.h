#pragma once
// What the console last sent to the controller on each port. The controller cannot be read
// back, so this account is the only witness of the table it runs: it claims the table only
// after the controller's own checksum matched, and only for the port it went to.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/motor_settings.h"
#include "data/step_table.h"
#include "serial/table_image.h"

using WallClock = std::chrono::system_clock;

// The table on screen against the controller's.
enum class HeldState {
    InTheController,  // the same project, mode and image as the last confirmed download
    Edited,           // the same project and mode; the image differs
    NotDownloaded,    // nothing sent there in this run, another project, or the other mode
    Unknown,          // the last download there ended without the right checksum
};

// A download the controller confirmed.
struct HeldTable {
    StepTable table{};  // as it was sent: the estimates of a started macro read it
    MotionMode mode = SameTime;
    TableImage image{};
    uint8_t checksum = 0;
    std::string projectPath;  // at the moment of the download
    WallClock::time_point at{};
    bool asOf = false;  // taken from an earlier run's record, not seen by this one
};

// The settings last sent to a controller, and whether it acknowledged them; refused or
// unanswered, it may have taken some of them.
struct SentSettings {
    MotorSettings values;
    bool acknowledged = false;
};

class ControllerHolding {
public:
    // A download that went to port and ended: confirmed, or in any other way.
    void downloaded(const std::string& port, const StepTable& table, MotionMode mode,
                    const std::string& projectPath, bool confirmed,
                    WallClock::time_point at = WallClock::now());
    // After a restart: an earlier run's journal says this project file was downloaded in
    // this mode, and table is the project as just loaded. The account takes it as held "as
    // of" then, unless checksum (the controller's, from the journal) is not the checksum of
    // table in mode: then it returns false and takes nothing.
    bool adopt(const std::string& port, const StepTable& table, MotionMode mode,
               const std::string& projectPath, uint8_t checksum, WallClock::time_point at);
    void settingsSent(const std::string& port, const MotorSettings& settings, bool acknowledged);
    // A save under another name: the project on screen keeps its account.
    void projectRenamed(const std::string& from, const std::string& to);

    HeldState stateOf(const std::string& port, const StepTable& shown, MotionMode mode,
                      const std::string& projectPath) const;
    // Whether the controller holds this macro or position otherwise than the screen shows
    // it: only what it would run counts. False when its table is not known.
    bool itemChanged(const std::string& port, const StepTable& shown, MotionMode mode, bool macro,
                     int index) const;
    // The last confirmed download to port; none when nothing is known of its table.
    const HeldTable* held(const std::string& port) const;
    // The settings last sent to port in this run; none before the first.
    const SentSettings* lastSettings(const std::string& port) const;
    // Those, when the controller acknowledged them: the ones it runs with.
    const MotorSettings* settings(const std::string& port) const;

private:
    struct PortAccount {
        bool downloadEnded = false;        // in this run, or adopted
        std::unique_ptr<HeldTable> table;  // none after a download that was not confirmed
        std::optional<SentSettings> settings;
    };
    void hold(const std::string& port, std::unique_ptr<HeldTable> table);

    std::map<std::string, PortAccount> ports_;
};
