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
    Port
};

struct OptionName {
    const char* name;
    Option option;
    bool takesValue;
};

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
};

const OptionName* optionNamed(const std::string& name) {
    for (const OptionName& option : OPTIONS)
        if (name == option.name) return &option;
    return nullptr;
}

// "COM1".."COM4", in either case, or the path of a device.
std::optional<PortChoice> parsePort(const std::string& text) {
    if (text.find('/') != std::string::npos) return PortChoice{0, text};
    if (text.size() != 4 || strncasecmp(text.c_str(), "COM", 3) != 0 || text[3] < '1' ||
        text[3] > '4')
        return std::nullopt;
    return PortChoice{static_cast<int16_t>(text[3] - '1'), {}};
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
        if (!line.port) return "--port takes COM1 to COM4 or a device path, not " + value;
        break;
    default:
        break;
    }
    return {};
}

void set(CommandLine& line, Option option) {
    if (option == Option::Help) line.help = true;
    if (option == Option::Version) line.version = true;
    if (option == Option::HighContrast) line.highContrast = true;
    if (option == Option::SendSettings) line.sendSettings = true;
    if (option == Option::Held) line.held = true;
}

// What the options ask for together, once each has been read.
std::string combinationRefusal(const CommandLine& line) {
    if (line.help || line.version) return {};
    if (int(line.download.has_value()) + int(line.sendSettings) + int(line.check.has_value()) +
            int(line.print.has_value()) + int(line.held) >
        1)
        return "--download, --send-settings, --check, --print and --held are separate runs";
    if (line.port && !line.download && !line.sendSettings && !line.held)
        return "--port belongs to --download, --send-settings or --held";
    return {};
}

}  // namespace

CommandLineReading readCommandLine(int argc, char* argv[]) {
    CommandLineReading reading;
    CommandLine& line = reading.line;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // "--option=value" is "--option" "value".
        const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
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
            set(line, option->option);
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            reading.refusal = name + " needs a value";
            return reading;
        }
        reading.refusal = take(line, option->option, value);
        if (!reading.refusal.empty()) return reading;
    }
    reading.refusal = combinationRefusal(line);
    return reading;
}
