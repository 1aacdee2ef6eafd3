/*
 * Turns a round's mode number into settings for the simulated controller, and a mode's name back
 * into its number. Both directions rest on the one switch in faultMode(), so names and numbers
 * cannot drift apart.
 */
#include "pty_fuzz/fault_modes.h"

#include "os/wire.h"

namespace e2e {

namespace {

// Every command the controller answers, the moves in each direction among them.
constexpr int ANSWERED[] = {DEV_RUN_MACRO, DEV_RUN_POSITION, DEV_DOWNLOAD,     DEV_SETTINGS,
                            DEV_MOVE_REL,  DEV_MOVE_REL + 1, DEV_MOVE_REL + 2, DEV_MOVE_REL + 3};
constexpr int TABLE_BLOCKS = 168;

// Puts the same reply in every place where the controller answers, so a round meets it whichever
// exchange its keys start.
sim::Misbehaviour answering(int reply) {
    sim::Misbehaviour misbehaviour;
    for (int command : ANSWERED) misbehaviour.commandAnswers[command] = reply;
    for (int block = 0; block < TABLE_BLOCKS; ++block) misbehaviour.blockAnswers[block] = reply;
    misbehaviour.settingsResult = reply;
    misbehaviour.indexAnswer = reply;
    return misbehaviour;
}

}  // namespace

FaultMode faultMode(int index) {
    // Number 0 and any number without a case keep this default, a controller that works.
    FaultMode mode{"working", {}};
    switch (index) {
    case 1:
        mode.name = "slow";
        mode.misbehaviour.delayMs = 60;  // a download takes about ten seconds
        break;
    case 2:
        mode.name = "slower";
        mode.misbehaviour.delayMs = 700;  // each reply awaited with the wait shown
        break;
    case 3:
        mode.name = "silent";
        mode.misbehaviour.silent = true;
        break;
    case 4:
        mode.name = "naking";
        mode.misbehaviour = answering(DEV_NAK);
        break;
    case 5:
        mode.name = "wrong-checksum";
        mode.misbehaviour.checksum = sim::Checksum::Wrong;
        break;
    case 6:
        mode.name = "no-checksum";
        mode.misbehaviour.checksum = sim::Checksum::Missing;
        break;
    case 7:
        mode.name = "wrong-byte";
        mode.misbehaviour = answering(0x5A);
        break;
    default:
        break;
    }
    return mode;
}

int faultModeIndex(const std::string& name) {
    // Only numbers below FAULT_MODE_COUNT are tried, so a new case is found by name only once that
    // count is raised with it.
    for (int index = 0; index < FAULT_MODE_COUNT; ++index)
        if (name == faultMode(index).name) return index;
    return -1;
}

}  // namespace e2e
