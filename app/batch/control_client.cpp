#include "app/batch/control_client.h"

#include <cstdio>

#include "app/exit_codes.h"
#include "os/control_socket.h"

namespace {

// A run's answer follows the controller's reply, which may take its two 4 s waits.
constexpr int ANSWER_TIMEOUT_MS = 20000;

// The console writes its answers without blanks; a line computer's proxy may add some.
bool answeredOk(const std::string& answer) {
    std::string compact;
    for (const char c : answer)
        if (c != ' ' && c != '\t') compact += c;
    return compact.find("\"ok\":true") != std::string::npos;
}

// The answer's "error" text, its escapes read; empty when it has none.
std::string errorOf(const std::string& answer) {
    const std::string key = "\"error\":\"";
    const std::size_t start = answer.find(key);
    if (start == std::string::npos) return {};
    std::string text;
    for (std::size_t i = start + key.size(); i < answer.size() && answer[i] != '"'; ++i) {
        if (answer[i] == '\\' && i + 1 < answer.size()) ++i;
        text += answer[i];
    }
    return text;
}

}  // namespace

int scriptedControl(const std::string& path, const std::string& command) {
    std::string answer;
    if (const auto asked = os::askControlSocket(path, command, ANSWER_TIMEOUT_MS, answer);
        !asked.ok()) {
        std::fprintf(stderr, "torvan: %s\n", asked.detail.c_str());
        return EXIT_FAILED;
    }
    std::printf("%s\n", answer.c_str());
    if (answeredOk(answer)) return EXIT_DONE;
    const std::string error = errorOf(answer);
    std::fprintf(stderr, "torvan: the console did not do it: %s\n",
                 error.empty() ? "its answer says no" : error.c_str());
    return EXIT_FAILED;
}
