#include "serial/controller_holding.h"

#include <algorithm>
#include <cstddef>

namespace {

std::unique_ptr<HeldTable> heldTable(const StepTable& table, MotionMode mode,
                                     const std::string& projectPath, WallClock::time_point at) {
    auto held = std::make_unique<HeldTable>();
    held->table = table;
    held->mode = mode;
    held->image = tableImage(table, mode);
    held->checksum = tableChecksum(held->image);
    held->projectPath = projectPath;
    held->at = at;
    return held;
}

bool sameBytes(const TableImage& a, const TableImage& b, std::ptrdiff_t from,
               std::ptrdiff_t count) {
    return std::equal(a.begin() + from, a.begin() + from + count, b.begin() + from);
}

// What the controller reads of a macro: its length, and the steps and output lines within it.
bool sameMacro(const TableImage& a, const TableImage& b, int macro) {
    const std::ptrdiff_t area = std::ptrdiff_t{macro} * MACRO_AREA_SIZE;
    if (!sameBytes(a, b, area + MACRO_LENGTH_OFFSET, MACRO_LENGTH_REPEATS)) return false;
    const std::ptrdiff_t steps =
        std::min<std::ptrdiff_t>(a[std::size_t(area + MACRO_LENGTH_OFFSET)], MACRO_STEP_COUNT);
    return sameBytes(a, b, area, steps * TABLE_ENTRY_SIZE) &&
           sameBytes(a, b, area + OUTPUT_LINE_OFFSET, steps);
}

bool samePosition(const TableImage& a, const TableImage& b, int position) {
    return sameBytes(a, b, POSITION_AREA_OFFSET + std::ptrdiff_t{position} * TABLE_ENTRY_SIZE,
                     TABLE_ENTRY_SIZE);
}

}  // namespace

void ControllerHolding::downloaded(const std::string& port, const StepTable& table, MotionMode mode,
                                   const std::string& projectPath, bool confirmed,
                                   WallClock::time_point at) {
    hold(port, confirmed ? heldTable(table, mode, projectPath, at) : nullptr);
}

bool ControllerHolding::adopt(const std::string& port, const StepTable& table, MotionMode mode,
                              const std::string& projectPath, uint8_t checksum,
                              WallClock::time_point at) {
    auto held = heldTable(table, mode, projectPath, at);
    if (held->checksum != checksum) return false;
    held->asOf = true;
    hold(port, std::move(held));
    return true;
}

void ControllerHolding::hold(const std::string& port, std::unique_ptr<HeldTable> table) {
    PortAccount& account = ports_[port];
    account.downloadEnded = true;
    account.table = std::move(table);
}

void ControllerHolding::settingsSent(const std::string& port, const MotorSettings& settings,
                                     bool acknowledged) {
    ports_[port].settings = SentSettings{settings, acknowledged};
}

void ControllerHolding::projectRenamed(const std::string& from, const std::string& to) {
    for (auto& [port, account] : ports_)
        if (account.table && account.table->projectPath == from) account.table->projectPath = to;
}

HeldState ControllerHolding::stateOf(const std::string& port, const StepTable& shown,
                                     MotionMode mode, const std::string& projectPath) const {
    const auto account = ports_.find(port);
    if (account == ports_.end() || !account->second.downloadEnded) return HeldState::NotDownloaded;
    const HeldTable* held = account->second.table.get();
    if (!held) return HeldState::Unknown;
    if (held->mode != mode || held->projectPath != projectPath) return HeldState::NotDownloaded;
    return held->image == tableImage(shown, mode) ? HeldState::InTheController : HeldState::Edited;
}

bool ControllerHolding::itemChanged(const std::string& port, const StepTable& shown,
                                    MotionMode mode, bool macro, int index) const {
    const HeldTable* table = held(port);
    if (!table) return false;
    const TableImage image = tableImage(shown, mode);
    return macro ? !sameMacro(table->image, image, index)
                 : !samePosition(table->image, image, index);
}

const HeldTable* ControllerHolding::held(const std::string& port) const {
    const auto account = ports_.find(port);
    return account == ports_.end() ? nullptr : account->second.table.get();
}

const SentSettings* ControllerHolding::lastSettings(const std::string& port) const {
    const auto account = ports_.find(port);
    if (account == ports_.end() || !account->second.settings) return nullptr;
    return &*account->second.settings;
}

const MotorSettings* ControllerHolding::settings(const std::string& port) const {
    const SentSettings* sent = lastSettings(port);
    return sent && sent->acknowledged ? &sent->values : nullptr;
}
