/*
 * Turns one line into a command or a refusal worded for the sender. parseControlLine splits the
 * line into words, matches the one-word verbs first, then the three-word run, and leaves the last
 * returns to tell a known verb with extra words from an unknown one. Words are compared exactly.
 */
#include "control/control_command.h"

#include <vector>

namespace {

// Only words the refusal; itemNumber spells out the same range itself, so the two must change
// together.
constexpr int ITEMS = 10;

// The words are views into line and live no longer than its text. Runs of separators give no empty
// words.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

// "1".."10" and nothing else: no sign, no blanks, no leading zero.
std::optional<int> itemNumber(std::string_view word) {
    if (word == "10") return 9;
    if (word.size() == 1 && word[0] >= '1' && word[0] <= '9') return word[0] - '1';
    return std::nullopt;
}

ParsedControlLine command(ControlVerb verb, int item = 0) {
    return {ControlCommand{verb, item}, {}};
}

ParsedControlLine refused(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

ParsedControlLine parseControlLine(std::string_view line) {
    const auto words = wordsOf(line);
    if (words.empty()) return refused("empty command");
    const std::string_view verb = words[0];
    // A lone "run" falls through to the word count below and gets the usage text.
    if (words.size() == 1) {
        if (verb == "status") return command(ControlVerb::Status);
        if (verb == "stop") return command(ControlVerb::Stop);
        if (verb == "zero") return command(ControlVerb::Zero);
    }
    if (verb == "run") {
        if (words.size() != 3 || (words[1] != "macro" && words[1] != "position"))
            return refused("run takes \"macro N\" or \"position N\"");
        const auto item = itemNumber(words[2]);
        if (!item) return refused("no such item: the items are 1 to " + std::to_string(ITEMS));
        return command(words[1] == "macro" ? ControlVerb::RunMacro : ControlVerb::RunPosition,
                       *item);
    }
    if (verb == "status" || verb == "stop" || verb == "zero")
        return refused(std::string(verb) + " takes nothing after it");
    return refused(
        "unknown command; the commands are status, stop, run macro N, run position "
        "N and zero");
}
