/*
 * Carries the motor settings through a dialog and out to the controller and the settings file. The
 * settings are copied into a record of texts and 16-bit words, the dialog edits that record, and
 * the number fields are checked before anything is copied back. After a confirmed and accepted
 * entry the settings are updated first, then sent, then written to disk, since both later steps
 * read them. Cancel at any round leaves settings, controller and file as they were.
 */
#include "editors/motor_setup.h"

#include <string>

#include "data/bounded_text.h"
#include "data/decimal.h"
#include "data/motor_settings.h"
#include "data/settings_file.h"
#include "data/value_ranges.h"
#include "editors/dialog_records.h"
#include "os/result.h"
#include "serial/controller_holding.h"
#include "serial/controller_protocol.h"
#include "serial/serial_port.h"
#include "ui/commands.h"
#include "ui/exec_dialog.h"
#include "ui/message_box.h"
#include "ui/radio_cluster.h"

namespace {

// The settings file holds bytes, so every number fits the three characters of its field.
template <std::size_t N>
void formatNumber(char (&text)[N], int value) {
    copyBounded(text, std::to_string(value).c_str());
}

void fillRecord(MotorSetupRecord& record, const MotorSettings& settings) {
    formatNumber(record.stepSpeed, settings.stepSpeed);
    formatNumber(record.pwmHigh, settings.pwmHigh);
    formatNumber(record.pwmLow, settings.pwmLow);
    record.endOfMacro = uint16_t(settings.endOfMacro);
    record.afterReset = uint16_t(settings.afterReset);
    record.periodicity = uint16_t(settings.periodicity);
    record.motorType = uint16_t(settings.motorType);
    record.stepsPerTurn = uint16_t(settings.stepsPerTurn);
    record.motionMode = settings.motionMode;
    record.stepMode = uint16_t(settings.stepMode);
}

// Ok when all three are good; otherwise the detail is the message of the first number out
// of its range.
Status firstRefusal(const MotorSetupRecord& record) {
    // The checks run in the order of the fields, so with several bad numbers the operator hears of
    // the topmost first and of the next after another OK. By the messages, 0 is accepted for PWM
    // low but refused for the other two.
    const int stepSpeed = parseDecimal16(record.stepSpeed);
    const int pwmHigh = parseDecimal16(record.pwmHigh);
    const int pwmLow = parseDecimal16(record.pwmLow);
    if (!STEP_SPEED_RANGE.holds(stepSpeed)) return failedWith("Step speed value 1-250 !");
    if (!PWM_HIGH_RANGE.holds(pwmHigh)) return failedWith("PWM high value 1-250 !");
    if (!PWM_LOW_RANGE.holds(pwmLow)) return failedWith("PWM low value 0-250 !");
    return {};
}

// Parses the texts again without checking them, so call it after firstRefusal has returned ok for
// the same record. A field added to the record needs its line both here and in fillRecord, or the
// edit is lost or the dialog opens on a stale value.
void storeRecord(const MotorSetupRecord& record, MotorSettings& settings) {
    settings.stepSpeed = parseDecimal16(record.stepSpeed);
    settings.pwmHigh = parseDecimal16(record.pwmHigh);
    settings.pwmLow = parseDecimal16(record.pwmLow);
    settings.stepMode = int16_t(record.stepMode);
    settings.motionMode = motionModeOf(record.motionMode);
    settings.periodicity = int16_t(record.periodicity);
    settings.motorType = int16_t(record.motorType);
    settings.endOfMacro = int16_t(record.endOfMacro);
    settings.stepsPerTurn = int16_t(record.stepsPerTurn);
    settings.afterReset = int16_t(record.afterReset);
}

}  // namespace

std::unique_ptr<ConsoleDialog> setupDialog(MotorSetupRecord& record) {
    // The controls work on the fields of the caller's record, so the record must outlive the
    // dialog; motorSetup reads the result from it after the dialog has closed.
    return buildDialog([&record] {
        auto d = std::make_unique<ConsoleDialog>("Setup", TRect{0, 2, 48, 24});
        auto* stepSpeed = d->addInputLine({15, 3, 21, 4}, record.stepSpeed);
        d->addLabel("~S~tep speed:", {2, 3, 15, 4}, stepSpeed);
        // The field counts units of 200 us: an entry of 5 means 1000 us, or 1 ms.
        d->addLabel("*200us", {21, 3, 28, 4}, stepSpeed);
        auto* pwmHigh = d->addInputLine({15, 4, 21, 5}, record.pwmHigh);
        d->addLabel("PWM ~h~igh  :", {2, 4, 15, 5}, pwmHigh);
        d->addLabel("*200us", {21, 4, 28, 5}, pwmHigh);
        auto* pwmLow = d->addInputLine({15, 5, 21, 6}, record.pwmLow);
        d->addLabel("PWM ~l~ow   :", {2, 5, 15, 6}, pwmLow);
        d->addLabel("*200us", {21, 5, 28, 6}, pwmLow);
        // A cluster's word is the index of the chosen button, from 0, so "Voltage keep OFF" is
        // stored as 1. Reordering the captions of a cluster would change what existing settings
        // mean. The rectangle ends before its last row: 8 to 10 gives two rows, one per button.
        auto* endOfMacro = d->addRadioButtons(
            {3, 8, 26, 10}, {"Voltage keep ON ", "Voltage keep OFF"}, record.endOfMacro);
        d->addLabel("~E~nd of macro:", {2, 7, 20, 8}, endOfMacro);
        auto* afterReset = d->addRadioButtons(
            {3, 12, 26, 14}, {"Goto postion 0 ", "Unchanged position"}, record.afterReset);
        d->addLabel("~A~fter reset:", {2, 11, 20, 12}, afterReset);
        auto* periodicity =
            d->addRadioButtons({29, 4, 44, 6}, {"One time ", "Repeat   "}, record.periodicity);
        d->addLabel("~P~eriodicity:", {28, 3, 45, 4}, periodicity);
        auto* motorType =
            d->addRadioButtons({29, 8, 44, 10}, {"Bipolar ", "Unipolar"}, record.motorType);
        d->addLabel("~M~otor type:", {28, 7, 45, 8}, motorType);
        auto* stepsPerTurn =
            d->addRadioButtons({29, 12, 44, 14}, {" 200 ", " 400 "}, record.stepsPerTurn);
        d->addLabel("S~t~ep/turn:", {28, 11, 45, 12}, stepsPerTurn);
        auto* mode =
            d->addRadioButtons({3, 16, 26, 18}, {"Same time", "Different time"}, record.motionMode);
        d->addLabel("Motor cont~r~ol mode:", {2, 15, 26, 16}, mode);
        auto* stepMode =
            d->addRadioButtons({29, 16, 44, 18}, {" Half ", " Full "}, record.stepMode);
        d->addLabel("Step mo~d~e:", {28, 15, 45, 16}, stepMode);
        // The letters between tildes differ across all labels and buttons here; a new control
        // needs one not yet taken.
        d->addButton("O~K~", {4, 19, 18, 21}, cmOK, true);
        d->addButton("~C~ancel", {30, 19, 44, 21}, cmCancel);
        d->selectNext();
        return d;
    });
}

void motorSetup(ControllerLink& link, MotorSettings& settings, DialogRecords& records,
                ControllerHolding& holding) {
    MotorSetupRecord& record = records.MotorSetupData;
    // Filled once, ahead of the loop: each opening starts from the current settings, dropping
    // entries cancelled earlier, while a refused entry survives into the next round.
    fillRecord(record, settings);
    for (;;) {
        if (execDialog(setupDialog(record)) != cmOK) return;
        const Status refusal = firstRefusal(record);
        if (refusal.ok()) break;
        showError(refusal.detail);  // the dialog comes back with what the operator entered
    }
    storeRecord(record, settings);
    // The send runs while the arguments are evaluated, so its outcome is known before holding
    // notes it. A failed send is noted as not acknowledged and does not stop the save.
    holding.settingsSent(link.portName(), settings, sendSettings(link, settings).ok());
    writeSettingsFile(settings);  // whatever the controller said: the operator's choice stands
}
