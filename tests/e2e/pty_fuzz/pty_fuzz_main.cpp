// The console's own fuzzer: rounds of seeded random input against the built console on a
// pseudo-terminal, the virtual controller misbehaving in a different way each round. It
// fails on a crash, a sanitizer report, an unexpected ending, or a console that no longer
// sends the stop byte for F6 or ends on SIGTERM, and prints the inputs of that round.
//   pty_fuzz [--seed N] [--first-round N] [--rounds N] [--inputs N] [--modes A,B,...]
//            [--console PATH] [--operator]
// A round told again alone: the same --seed, --first-round its number, --rounds 1, and the
// mode it ran in as --modes.
#ifndef TORVAN_BIN
#error "build the fuzzer with the console's path as TORVAN_BIN"
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "harness/console_launch.h"
#include "pty_fuzz/fault_modes.h"
#include "pty_fuzz/fuzz_round.h"

namespace {

struct Options {
    std::uint64_t seed = 1;
    int firstRound = 0;
    int rounds = 8;
    int inputs = 200;
    std::vector<int> modes;  // taken in turn; every mode when none are named
    std::string console = e2e::consoleProgram(TORVAN_BIN);
    bool operatorMode = false;  // the console in operator mode, which must change nothing
};

void usage() {
    std::fprintf(stderr,
                 "usage: pty_fuzz [--seed N] [--first-round N] [--rounds N] [--inputs N]"
                 " [--modes A,B,...] [--console PATH] [--operator]\nmodes:");
    for (int mode = 0; mode < e2e::FAULT_MODE_COUNT; ++mode)
        std::fprintf(stderr, " %s", e2e::faultMode(mode).name);
    std::fprintf(stderr, "\n");
    std::exit(2);
}

std::vector<int> parseModes(const std::string& list) {
    std::vector<int> modes;
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const int mode = e2e::faultModeIndex(list.substr(start, end - start));
        if (mode < 0) usage();
        modes.push_back(mode);
        start = end + 1;
    }
    return modes;
}

long number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 0) usage();
    return value;
}

Options parse(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--operator") {
            options.operatorMode = true;
            continue;
        }
        if (i + 1 >= argc) usage();
        const char* value = argv[++i];
        if (option == "--seed") {
            options.seed = static_cast<std::uint64_t>(number(value));
        } else if (option == "--first-round") {
            options.firstRound = static_cast<int>(number(value));
        } else if (option == "--rounds") {
            options.rounds = static_cast<int>(number(value));
        } else if (option == "--inputs") {
            options.inputs = static_cast<int>(number(value));
        } else if (option == "--modes") {
            options.modes = parseModes(value);
        } else if (option == "--console") {
            options.console = value;
        } else {
            usage();
        }
    }
    if (options.modes.empty())
        for (int mode = 0; mode < e2e::FAULT_MODE_COUNT; ++mode) options.modes.push_back(mode);
    return options;
}

// Each round its own seed, told in the report, so one round can be run again alone.
std::uint64_t roundSeed(std::uint64_t seed, int round) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(round + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

int main(int argc, char* argv[]) {
    const Options options = parse(argc, argv);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    long inputs = 0;
    int findings = 0, quits = 0;
    for (int round = options.firstRound; round < options.firstRound + options.rounds; ++round) {
        e2e::RoundPlan plan;
        plan.console = options.console;
        plan.seed = roundSeed(options.seed, round);
        plan.inputs = options.inputs;
        plan.operatorMode = options.operatorMode;
        plan.faultMode =
            options
                .modes[static_cast<std::size_t>(round - options.firstRound) % options.modes.size()];
        const auto roundStart = Clock::now();
        e2e::RoundResult result;
        try {
            result = e2e::runRound(plan);
        } catch (const std::exception& failure) {
            result.finding = std::string("the round could not run: ") + failure.what();
        }
        const double took = std::chrono::duration<double>(Clock::now() - roundStart).count();
        inputs += result.inputsSent;
        quits += result.quits;
        std::printf("round %3d  %-14s  %4d inputs  %d quits  %6.1f s  %s\n", round,
                    e2e::faultMode(plan.faultMode).name, result.inputsSent, result.quits, took,
                    result.finding.empty() ? "held" : "FINDING");
        std::fflush(stdout);
        if (result.finding.empty()) continue;
        ++findings;
        std::printf(
            "--- round %d (again: --seed %llu --first-round %d --rounds 1 --inputs %d"
            " --modes %s%s) sent:\n",
            round, static_cast<unsigned long long>(options.seed), round, options.inputs,
            e2e::faultMode(plan.faultMode).name, options.operatorMode ? " --operator" : "");
        for (std::size_t i = 0; i < result.inputs.size(); ++i)
            std::printf("  %3zu %s\n", i + 1, result.inputs[i].c_str());
        std::printf("--- %s\n", result.finding.c_str());
        std::fflush(stdout);
    }
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%d rounds, %ld inputs, %.1f s, %d Quits, %d findings\n", options.rounds, inputs,
                took, quits, findings);
    return findings == 0 ? 0 : 1;
}
