#include "app/input/key_code_fallbacks.h"

#include <algorithm>

std::vector<KeyCode> missingKeyCodes(const std::vector<KeyCode>& known,
                                     const std::vector<KeyCode>& wanted) {
    std::vector<KeyCode> missing;
    const auto holds = [](const std::vector<KeyCode>& codes, const std::string& bytes) {
        return std::any_of(codes.begin(), codes.end(),
                           [&](const KeyCode& code) { return code.bytes == bytes; });
    };
    for (const KeyCode& code : wanted)
        if (!code.bytes.empty() && !holds(known, code.bytes) && !holds(missing, code.bytes))
            missing.push_back(code);
    return missing;
}
