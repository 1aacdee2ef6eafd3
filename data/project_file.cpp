#include "data/project_file.h"

#include <cstdio>

#include "data/atomic_file.h"
#include "data/file_state.h"
#include "data/project_text.h"

namespace {

// The program's files are under 20 KB. Past this much a stray file (a disk image chosen by
// mistake) is not read on: what was read then ends early and is refused.
constexpr size_t PROJECT_READ_LIMIT = 1024 * 1024;

bool readWholeFile(const char* path, std::string& text) {
    FILE* file = fopen(path, "rb");
    if (!file) return false;
    char chunk[16 * 1024];
    size_t got = 0;
    while (text.size() < PROJECT_READ_LIMIT && (got = fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    const bool failed = ferror(file) != 0;  // a directory opens, but cannot be read
    fclose(file);
    return !failed;
}

}  // namespace

int readProjectFile(MotionMode mode, const FileErrorReport& report) {
    std::string text;
    if (!readWholeFile(projectPath, text)) {
        report(msgLoadError);
        return 1;
    }
    if (!readProjectText(text, mode)) {
        report(msgIncorrectFile);
        return 1;
    }
    fileEdited = 0;
    return 0;
}

std::optional<MotionMode> projectFileMode(const char* path) {
    std::string text;
    if (!readWholeFile(path, text)) return std::nullopt;
    return projectTextMode(text);
}

bool writeProjectFile(const char* path, MotionMode mode, const FileErrorReport& report) {
    const std::string text = formatProjectText(mode);
    if (writeFileAtomically(path, text.data(), text.size())) return true;
    report(msgSaveError);
    return false;
}
