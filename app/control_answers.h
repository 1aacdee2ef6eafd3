#pragma once
// The control socket's answers: one JSON object a line, {"ok":true,...} or
// {"ok":false,"error":"..."}, written as the journal writes its lines, so that no answer can
// break its line or its object, whatever a project path holds.

#include <string>
#include <string_view>

#include "journal/json_text.h"

inline journal::JsonObject controlAnswer() {
    journal::JsonObject answer;
    answer.flag("ok", true);
    return answer;
}

inline std::string controlError(std::string_view why) {
    journal::JsonObject answer;
    answer.flag("ok", false).text("error", why);
    return answer.json();
}
