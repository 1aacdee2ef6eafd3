#pragma once
// What the virtual controller does wrong when told to, for exercising the console's
// error paths.

#include <map>

namespace sim {

// A configured reply: a byte 0..255, or one of these.
constexpr int ANSWER_DEFAULT = -1;  // what a working controller answers
constexpr int ANSWER_NONE = -2;     // nothing at all

enum class Checksum { Right, Wrong, Missing };

struct Misbehaviour {
    bool silent = false;                  // no reply to anything
    int delayMs = 0;                      // every reply this much late
    std::map<int, int> commandAnswers;    // command byte -> reply (for a move: the one reply)
    std::map<int, int> blockAnswers;      // download block 0..167 -> reply
    int settingsResult = ANSWER_DEFAULT;  // the reply after the six settings bytes
    int indexAnswer = ANSWER_DEFAULT;     // the reply after the fifth index byte
    Checksum checksum = Checksum::Right;
};

}  // namespace sim
