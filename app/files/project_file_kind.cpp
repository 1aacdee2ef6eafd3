#include "app/files/project_file_kind.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "data/project_text.h"
#include "data/text_tokens.h"

std::optional<MotionMode> projectModeOf(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    // The magic is the first token: blanks before it are the most a project file can hold.
    char head[256];
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    char first[sizeof SAME_TIME_MAGIC + 1];
    size_t pos = 0;
    if (!readToken(std::string_view(head, got), pos, first, sizeof first)) return std::nullopt;
    if (std::strcmp(first, SAME_TIME_MAGIC) == 0) return SameTime;
    if (std::strcmp(first, DIFFERENT_TIME_MAGIC) == 0) return DifferentTime;
    return std::nullopt;
}

const char* motionModeName(MotionMode mode) {
    return mode == DifferentTime ? "Different time" : "Same time";
}
