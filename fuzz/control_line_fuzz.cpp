// The control socket's lines as any client may send them: every line is a command or a
// reason why not, and a run names an item the console has.
#include <string_view>

#include "control/control_command.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const ParsedControlLine parsed = parseControlLine(input.substr(start, end - start));
        require(parsed.command.has_value() != !parsed.error.empty(),
                "a line is a command or a reason, never both or neither");
        if (parsed.command && (parsed.command->verb == ControlVerb::RunMacro ||
                               parsed.command->verb == ControlVerb::RunPosition))
            require(parsed.command->item >= 0 && parsed.command->item <= 9,
                    "a run names one of the ten items");
        start = end + 1;
    }
    return 0;
}
