/*
 * Turns torvan-sim's arguments into a CommandLine and supplies its help and version texts.
 * parseCommandLine() walks the arguments once and writes each setting straight into the options,
 * after the small parsers above it have checked the value's form and range. The first argument
 * that cannot be used sets the error text and ends the walk, while settings read before it stay
 * filled in. The caller therefore has to look at the error before it uses the options.
 */
#include "sim/command_line.h"

#include "sim/controller_model.h"

#include <unistd.h>

#include <cstdlib>

namespace sim {
namespace {

// Decimal, or hexadecimal after "0x"; the whole text must be the number.
bool parseNumber(const std::string& text, long low, long high, long& value) {
    // The length test leaves a bare "0x" to the decimal path, where strtol stops at the x and the
    // text is refused. A leading zero does not mean octal: "010" is 10 and "0x10" is 16.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = text.c_str() + (hex ? 2 : 0);
    // strtol converts nothing from empty text and leaves end at the terminator, which the last
    // test would take for a valid 0.
    if (!*digits) return false;
    char* end = nullptr;
    value = std::strtol(digits, &end, hex ? 16 : 10);
    // A number too big for long comes back clamped to the type's limit, so it fails the range
    // test. value may be overwritten even when the result is false.
    return *end == '\0' && value >= low && value <= high;
}

// ANSWER_NONE is negative, so it cannot clash with a byte 0..255. On failure answer keeps what it
// had.
bool parseAnswer(const std::string& text, int& answer) {
    if (text == "none") {
        answer = ANSWER_NONE;
        return true;
    }
    long value = 0;
    if (!parseNumber(text, 0, 255, value)) return false;
    answer = static_cast<int>(value);
    return true;
}

// "KEY=VALUE" with KEY in low..high and VALUE an answer.
bool parseKeyedAnswer(const std::string& text, long low, long high, std::map<int, int>& answers) {
    // The first '=' splits the text: "0x41=21" gives key 65 and answer 21. A second '=' lands in
    // the value, which then fails to parse.
    const size_t equals = text.find('=');
    long key = 0;
    int answer = 0;
    if (equals == std::string::npos || !parseNumber(text.substr(0, equals), low, high, key) ||
        !parseAnswer(text.substr(equals + 1), answer)) {
        return false;
    }
    // Assignment replaces an earlier answer for the same key, so the last of repeated options
    // counts; insert would keep the first.
    answers[static_cast<int>(key)] = answer;
    return true;
}

}  // namespace

// Arguments after an error are not looked at: "--bogus --help" gives only the error, while "--help
// --bogus" sets both help and error.
CommandLine parseCommandLine(int argc, const char* const argv[]) {
    CommandLine line;
    Misbehaviour& m = line.options.misbehaviour;
    for (int i = 1; i < argc && line.error.empty(); ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string value = hasValue ? argv[i + 1] : "";
        const auto bad = [&] { line.error = "bad value for " + option + ": " + value; };
        // This list has to match the branches below that read value. An option missing here would
        // still see the next argument as its value, but that argument would then be parsed again
        // as an option.
        const bool takesValue =
            option == "--link" || option == "--transcript" || option == "--latency" ||
            option == "--delay" || option == "--answer" || option == "--answer-block" ||
            option == "--answer-settings" || option == "--answer-index" || option == "--checksum";
        // Only a missing argument is caught here. One that looks like an option is taken as the
        // value, so "--link --silent" makes "--silent" the path.
        if (takesValue && !hasValue) {
            line.error = option + " needs a value";
            break;
        }
        // Steps over the value, so that the loop's own increment lands on the next option.
        if (takesValue) ++i;

        long number = 0;
        if (option == "--help" || option == "-h") {
            line.help = true;
        } else if (option == "--version") {
            line.version = true;
        } else if (option == "--verbose" || option == "-v") {
            line.options.verboseFd = STDERR_FILENO;
        } else if (option == "--no-pacing") {
            line.options.pacing = false;
        } else if (option == "--silent") {
            m.silent = true;
        } else if (option == "--link") {
            line.options.linkPath = value;
        } else if (option == "--transcript") {
            line.options.transcriptPath = value;
        } else if (option == "--latency") {
            if (parseNumber(value, 0, 1000, number))
                line.options.latencyMs = static_cast<int>(number);
            else
                bad();
        } else if (option == "--delay") {
            if (parseNumber(value, 0, 600000, number))
                m.delayMs = static_cast<int>(number);
            else
                bad();
        } else if (option == "--answer") {
            if (!parseKeyedAnswer(value, 0, 255, m.commandAnswers)) bad();
        } else if (option == "--answer-block") {
            // Blocks count from 0 here, so the highest key is one below the block count.
            if (!parseKeyedAnswer(value, 0, TABLE_BLOCK_COUNT - 1, m.blockAnswers)) bad();
        } else if (option == "--answer-settings") {
            if (!parseAnswer(value, m.settingsResult)) bad();
        } else if (option == "--answer-index") {
            if (!parseAnswer(value, m.indexAnswer)) bad();
        } else if (option == "--checksum") {
            if (value == "right")
                m.checksum = Checksum::Right;
            else if (value == "wrong")
                m.checksum = Checksum::Wrong;
            else if (value == "none")
                m.checksum = Checksum::Missing;
            else
                bad();
        } else {
            line.error = "unknown option " + option;
        }
    }
    return line;
}

// The block range 0..167 is written out in this text, while the parser takes it from
// TABLE_BLOCK_COUNT; a change to that constant needs one here too.
std::string usageText() {
    return "Usage: torvan-sim [OPTION]...\n"
           "A virtual two-axis stepper-motor controller on a pseudo-terminal. It prints the\n"
           "device path on one line and answers the controller's commands until SIGINT or\n"
           "SIGTERM. It keeps the axis position that jogs, relative moves and Go position 0\n"
           "change, and the settings and step table it last received.\n"
           "\n"
           "  --link PATH            make PATH a symbolic link to the device (removed at exit)\n"
           "  --transcript FILE      write one JSON line per frame received to FILE:\n"
           "                         {\"t\":seconds,\"kind\":...,\"bytes\":[...],\"reply\":[...]}\n"
           "  --verbose, -v          print each frame received on standard error as the\n"
           "                         console's trace has it: its time, name and parameters,\n"
           "                         the reply and when it reaches the console, the raw bytes\n"
           "  --no-pacing            take and send bytes at once instead of at the line's speed; "
           "by\n"
           "                         default a byte takes about 1.04 ms each way, and the\n"
           "                         controller acts on it only when it has crossed the line\n"
           "  --latency MS           hand every reply over MS milliseconds after it crossed the\n"
           "                         line, as a USB adapter's latency timer does (0..1000)\n"
           "\n"
           "Misbehaviour, to try the console's error handling:\n"
           "  --silent               never reply\n"
           "  --delay MS             send every reply MS milliseconds late\n"
           "  --answer CMD=VALUE     reply VALUE to command byte CMD (for a relative move, the\n"
           "                         reply after its distances)\n"
           "  --answer-block N=VALUE reply VALUE to download block N (0..167; the traces number\n"
           "                         the blocks from 1, so block N is their BLOCK N+1)\n"
           "  --answer-settings VALUE  reply VALUE after the six settings bytes\n"
           "  --answer-index VALUE   reply VALUE after the fifth index byte\n"
           "  --checksum MODE        after the last block send the right sum (right), a wrong\n"
           "                         one (wrong) or none (none)\n"
           "  --version              show the version\n"
           "  -h, --help             show this text\n"
           "\n"
           "Numbers are decimal or 0x-hexadecimal; VALUE is 0..255 or \"none\" for no reply.\n"
           "Options may be repeated; the last one for a key counts. An exchange the console\n"
           "leaves unfinished for 2 s is dropped, so its next byte starts a new command.\n";
}

std::string versionText() { return std::string("torvan-sim ") + TORVAN_VERSION + "\n"; }

}  // namespace sim
