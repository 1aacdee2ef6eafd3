/*
 * Turns the program's arguments into a CommandLine, or into the text of a refusal. Each word is
 * looked up in one table that says whether the option takes a value; options with a value and
 * plain switches are then stored by separate helpers, and the first refusal ends the reading.
 * Rules that concern several options together are checked only after the last word, so the order
 * of the options does not matter to them.
 */
#include "app/command_line.h"

#include <strings.h>

#include <cstring>

namespace {

enum class Option : uint8_t {
    Help,
    Version,
    HighContrast,
    SendSettings,
    Held,
    Trace,
    Journal,
    Download,
    Check,
    Print,
    Port,
    Operator,
    RunMacro,
    RunPosition,
    GoZero,
    Stop,
    Project,
    Control,
    ControlGroup
};

// One spelling of an option; two rows may share an Option, as -h and --help do. takesValue decides
// which helper gets the option: take() when true, set() when false.
struct OptionName {
    const char* name;
    Option option;
    bool takesValue;
};

// A new option needs a row here and a case in take() or set(); without the latter it would be
// accepted and have no effect.
constexpr OptionName OPTIONS[] = {
    {"--help", Option::Help, false},
    {"-h", Option::Help, false},
    {"--version", Option::Version, false},
    {"-V", Option::Version, false},
    {"--high-contrast", Option::HighContrast, false},
    {"--send-settings", Option::SendSettings, false},
    {"--held", Option::Held, false},
    {"--trace", Option::Trace, true},
    {"--journal", Option::Journal, true},
    {"--download", Option::Download, true},
    {"--check", Option::Check, true},
    {"--print", Option::Print, true},
    {"--port", Option::Port, true},
    {"--operator", Option::Operator, false},
    {"--run-macro", Option::RunMacro, true},
    {"--run-position", Option::RunPosition, true},
    {"--go-zero", Option::GoZero, false},
    {"--stop", Option::Stop, false},
    {"--project", Option::Project, true},
    {"--control", Option::Control, true},
    {"--control-group", Option::ControlGroup, true},
};

// The match is exact and case-sensitive, with no abbreviations; null means an unknown name.
const OptionName* optionNamed(const std::string& name) {
    for (const OptionName& option : OPTIONS)
        if (name == option.name) return &option;
    return nullptr;
}

// "COM1".."COM4", in either case, or the path of a device.
std::optional<PortChoice> parsePort(const std::string& text) {
    // Any slash makes the text a device path, which is not checked for existence here; it takes
    // index 0, the place of COM1.
    if (text.find('/') != std::string::npos) return PortChoice{0, text};
    if (text.size() != 4 || strncasecmp(text.c_str(), "COM", 3) != 0 || text[3] < '1' ||
        text[3] > '4')
        return std::nullopt;
    // The digit becomes a zero-based index: "com3" gives 2.
    return PortChoice{static_cast<int16_t>(text[3] - '1'), {}};
}

// "1".."10", as the screen numbers the items, to the index 0..9.
std::optional<int> itemIndex(const std::string& text) {
    // Two digits at most keep std::stoi from throwing or overflowing, and the digits-only test
    // refuses signs and spaces. "10" gives 9 and "07" gives 6, while "0" and "11" fail the range
    // test below.
    if (text.empty() || text.size() > 2 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int number = std::stoi(text);
    if (number < 1 || number > 10) return std::nullopt;
    return number - 1;
}

// Holds the single run a command line may ask for. A second one is refused even when it repeats
// the first. The project file stays empty here, because --project may come later on the line.
std::string askRun(CommandLine& line, ScriptedAction action, int index = 0) {
    if (line.run) return "--run-macro, --run-position, --go-zero and --stop are separate runs";
    line.run = ScriptedRun{action, index, {}};
    return {};
}

// The value into its place; the refusal when it has none.
std::string take(CommandLine& line, Option option, const std::string& value) {
    switch (option) {
    case Option::Trace:
        line.trace = value;
        break;
    case Option::Journal:
        line.journal = value;
        break;
    case Option::Download:
        line.download = value;
        break;
    case Option::Check:
        line.check = value;
        break;
    case Option::Print:
        line.print = value;
        break;
    case Option::Port:
        line.port = parsePort(value);
        // An empty optional after parsing means that the text was neither form, so the refusal
        // quotes it.
        if (!line.port) return "--port takes COM1 to COM4 or a device path, not " + value;
        break;
    case Option::RunMacro:
    case Option::RunPosition: {
        const std::optional<int> index = itemIndex(value);
        const bool macro = option == Option::RunMacro;
        if (!index)
            return std::string(macro ? "--run-macro" : "--run-position") + " takes 1 to 10, not " +
                   value;
        return askRun(line, macro ? ScriptedAction::RunMacro : ScriptedAction::RunPosition, *index);
    }
    case Option::Project:
        line.project = value;
        break;
    case Option::Control:
        line.control = value;
        break;
    case Option::ControlGroup:
        line.controlGroup = value;
        break;
    default:
        break;
    }
    return {};
}

// The counterpart of take() for options without a value. Only the two runs can be refused; the
// others set a flag, and repeating them changes nothing.
std::string set(CommandLine& line, Option option) {
    if (option == Option::GoZero) return askRun(line, ScriptedAction::GoZero);
    if (option == Option::Stop) return askRun(line, ScriptedAction::Stop);
    if (option == Option::Operator) line.operatorMode = true;
    if (option == Option::Help) line.help = true;
    if (option == Option::Version) line.version = true;
    if (option == Option::HighContrast) line.highContrast = true;
    if (option == Option::SendSettings) line.sendSettings = true;
    if (option == Option::Held) line.held = true;
    return {};
}

// What the options ask for together, once each has been read.
std::string combinationRefusal(const CommandLine& line, int otherOptions) {
    // Help and version waive the rules on combinations, but not the refusals met while reading: an
    // unknown option after --help is still refused.
    if (line.help || line.version) return {};
    const bool client = !line.controlCommand.empty();
    // Each flag counts as 0 or 1, so --check with --held makes 2 and is refused. Several switches
    // of one kind still count once.
    if (int(line.download.has_value()) + int(line.sendSettings) + int(line.check.has_value()) +
            int(line.print.has_value()) + int(line.held) + int(line.run.has_value()) + int(client) >
        1)
        return "--download, --send-settings, --check, --print, --held, the runs and --control "
               "with a command are separate runs";
    // This catches the options that are not runs of their own, such as --trace, which the sum
    // above leaves out.
    if (client && otherOptions > 0) return "--control with a command takes no other option";
    if (line.control && !client &&
        (line.download || line.sendSettings || line.check || line.print || line.held || line.run))
        return "--control without a command belongs to the console";
    if (line.port && !line.download && !line.sendSettings && !line.held && !line.run)
        return "--port belongs to a command without the screen or --held";
    // The run is tested before its action is read, as the optional may be empty.
    if (line.project && !(line.run && line.run->action == ScriptedAction::RunMacro))
        return "--project belongs to --run-macro";
    return {};
}

}  // namespace

CommandLineReading readCommandLine(int argc, char* argv[]) {
    CommandLineReading reading;
    CommandLine& line = reading.line;
    int otherOptions = 0;  // besides --control
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // "--option=value" is "--option" "value".
        const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
        // Without an equals sign the position is npos, and substr then returns the whole word.
        const std::string name = word.substr(0, equals);
        const OptionName* option = optionNamed(name);
        if (!option) {
            reading.refusal = word.empty()     ? std::string("an empty argument")
                              : word[0] != '-' ? "unexpected argument " + word
                                               : "unknown option " + name;
            return reading;
        }
        if (!option->takesValue) {
            if (equals != std::string::npos) {
                reading.refusal = name + " takes no value";
                return reading;
            }
            // Counted before the option is stored, so that a client command can tell whether
            // anything besides --control was given.
            ++otherOptions;
            reading.refusal = set(line, option->option);
            if (!reading.refusal.empty()) return reading;
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next word is taken whatever it looks like, so "--trace --help" names a trace
            // called "--help". The increment keeps the loop from reading it again as an option.
            value = argv[++i];
        } else {
            reading.refusal = name + " needs a value";
            return reading;
        }
        reading.refusal = take(line, option->option, value);
        if (!reading.refusal.empty()) return reading;
        if (option->option != Option::Control) {
            ++otherOptions;
            continue;
        }
        // The words up to the next option are the command of a client; with none, the
        // socket is the console's own.
        for (; i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0; ++i) {
            // The words are joined with single spaces: "run macro 3" given as three arguments is
            // the same command as one quoted argument. Only a leading "--" ends it, so "-h" here
            // would be part of the command.
            if (!line.controlCommand.empty()) line.controlCommand += ' ';
            line.controlCommand += argv[i + 1];
        }
    }
    // Done after the loop so that --project works on either side of --run-macro. For another kind
    // of run the file is set too, but the check that follows refuses that line.
    if (line.run && line.project) line.run->projectFile = *line.project;
    reading.refusal = combinationRefusal(line, otherOptions);
    return reading;
}
