#pragma once
// The ten macros of up to fifty steps and the ten stored positions. Every value the
// operator edits is held twice: as the number the transfers send, and as the text the
// dialogs show and the project files store. Writers set both together.

#include <cstdint>

constexpr int MACRO_COUNT = 10;
constexpr int MACRO_STEP_COUNT = 50;
constexpr int POSITION_COUNT = 10;
constexpr int FIRST_POSITION_ENTRY = MACRO_COUNT * MACRO_STEP_COUNT;  // 500
constexpr int USED_ENTRY_COUNT =
    FIRST_POSITION_ENTRY + POSITION_COUNT;  // what files and transfers reach
constexpr int ENTRY_COUNT = 600;            // 510..599 only ever hold the start values

constexpr int POS_TEXT_SIZE = 7;    // "%6ld"
constexpr int SPEED_TEXT_SIZE = 4;  // "%3d"
constexpr int DELAY_TEXT_SIZE = 3;  // "%2d"

// The flags word as the controller takes it.
constexpr uint16_t FLAGS_START = 7;
constexpr uint16_t FLAG_X_NOT_NEGATIVE = 1u << 0;
constexpr uint16_t FLAG_Y_NOT_NEGATIVE = 1u << 1;
constexpr uint16_t FLAG_Y_LEADS = 1u
                                  << 2;  // cleared in Same time when X covers the longer distance
constexpr int FLAGS_DELAY_SHIFT = 3;     // bits 3..7 hold the delay

struct StepEntry {
    int32_t posX;  // macro step: magnitude of the X distance; stored position: the X target
    int32_t posY;
    int16_t speedX;  // Different time only, units of 200 us
    int16_t speedY;
    int16_t ratioFlag;  // Same time only: the axis speed ratio as three values
    int16_t ratioHi;
    int16_t ratioLo;
    uint16_t outputLine;  // 0 low, 1 high
    int16_t delay;        // seconds after the step, 0..30
    uint16_t flags;
    char posXText[POS_TEXT_SIZE];  // signed, as last stored
    char posYText[POS_TEXT_SIZE];
    char speedXText[SPEED_TEXT_SIZE];
    char speedYText[SPEED_TEXT_SIZE];
    char delayText[DELAY_TEXT_SIZE];
};

struct StepTable {
    StepEntry entry[ENTRY_COUNT];
    int16_t macroLength[MACRO_COUNT];  // steps in each macro, 1..50
};

// macro 0..9 and step 0..49, position 0..9; the operator sees them counted from 1.
constexpr int macroStepEntry(int macro, int step) { return macro * MACRO_STEP_COUNT + step; }
constexpr int positionEntry(int position) { return FIRST_POSITION_ENTRY + position; }

// The formats an editor or the start-up writes into the mirrors, right-aligned.
void formatPosText(char (&text)[POS_TEXT_SIZE], int32_t value);
void formatSpeedText(char (&text)[SPEED_TEXT_SIZE], int16_t value);
void formatDelayText(char (&text)[DELAY_TEXT_SIZE], int16_t value);

// The flags word before the leading-axis rule and the delay: bits 0 and 1 from the signs.
uint16_t startFlags(int32_t x, int32_t y);
// |value|, without overflow for the most negative 32-bit number.
int32_t magnitude(int32_t value);

// The writers of a macro step, called in this order; in Same time the speed-ratio rule
// runs between the distances and the delay.
// Distances: magnitudes, mirrors, and flags restarted from the signs.
void storeStepDistances(StepTable& table, int entry, int32_t x, int32_t y);
void storeStepSpeeds(StepTable& table, int entry, int16_t speedX, int16_t speedY);
// Delay and its mirror, and the delay bits of flags (replacing earlier ones).
void storeStepDelay(StepTable& table, int entry, int16_t delay);

// A stored position keeps its targets as they are and leaves flags, delay and output alone.
void storePosition(StepTable& table, int entry, int32_t x, int32_t y);
