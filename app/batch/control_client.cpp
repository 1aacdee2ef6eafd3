#include "app/batch/control_client.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/exit_codes.h"
#include "data/visible_characters.h"
#include "journal/json_line.h"
#include "os/control_socket.h"

namespace {

// A run's answer follows the controller's reply, which may take its two 4 s waits.
constexpr int ANSWER_TIMEOUT_MS = 20000;

// Whether the answer says "ok":true, and its "error" when it has one. An answer that is no
// JSON object is a no.
bool answeredOk(const std::optional<journal::JsonMembers>& answer) {
    if (!answer) return false;
    const auto ok = answer->find("ok");
    return ok != answer->end() && ok->second.kind == journal::JsonValue::Kind::Boolean &&
           ok->second.text == "true";
}

std::string errorOf(const std::optional<journal::JsonMembers>& answer) {
    if (!answer) return {};
    const auto error = answer->find("error");
    return error != answer->end() && error->second.kind == journal::JsonValue::Kind::String
               ? error->second.text
               : std::string();
}

}  // namespace

int scriptedControl(const std::string& path, const std::string& command) {
    std::string answer;
    if (const auto asked = os::askControlSocket(path, command, ANSWER_TIMEOUT_MS, answer);
        !asked.ok()) {
        std::fprintf(stderr, "torvan: %s\n", asked.detail.c_str());
        return EXIT_FAILED;
    }
    // What another program wrote: its bytes are shown, not obeyed.
    std::printf("%s\n", printable(answer).c_str());
    const std::optional<journal::JsonMembers> members = journal::parseJsonObject(answer);
    if (answeredOk(members)) return EXIT_DONE;
    const std::string error = errorOf(members);
    std::fprintf(stderr, "torvan: the console did not do it: %s\n",
                 error.empty() ? "its answer says no" : printable(error).c_str());
    return EXIT_FAILED;
}
