#pragma once
// One round of the console's fuzzer: the built console on a pseudo-terminal against the
// virtual controller in one of its fault modes, a seeded storm of input (a Quit the keys
// choose starts it again in the same folder), then the checks that it still answers: F6
// still sends the stop byte, and SIGTERM still ends it. In operator mode, also that no
// settings went to the controller and no file was written.

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct RoundPlan {
    std::string console;  // the program
    std::uint64_t seed = 0;
    int inputs = 200;
    int faultMode = 0;
    bool operatorMode = false;  // the console started with --operator
};

struct RoundResult {
    int inputsSent = 0;
    int quits = 0;                    // the keys chose Quit: the console starts again
    std::string finding;              // empty when the console held
    std::vector<std::string> inputs;  // what was sent, one line each
};

RoundResult runRound(const RoundPlan& plan);

}  // namespace e2e
