#include "data/project_file.h"

#include "data/atomic_file.h"
#include "data/file_state.h"
#include "data/project_text.h"
#include "data/regular_file.h"

namespace {

// The program's files are under 20 KB. Past this much a stray file (a disk image chosen by
// mistake) is not read on: what was read then ends early and is refused.
constexpr size_t PROJECT_READ_LIMIT = 1024 * 1024;

bool isAboutTheContent(FileProblem problem) {
    return problem == FileProblem::NotAProjectFile || problem == FileProblem::OtherMode ||
           problem == FileProblem::CutShort || problem == FileProblem::BadField;
}

std::string withDetail(const char* message, const FileOutcome& outcome) {
    return outcome.detail.empty() ? message : message + ("\n" + outcome.detail);
}

}  // namespace

FileOutcome loadProjectFile(const char* path, MotionMode mode) {
    std::string text;
    if (FileOutcome read = readRegularFile(path, PROJECT_READ_LIMIT, text); !read.ok()) return read;
    FileOutcome taken = readProjectText(text, mode);
    if (taken.ok()) fileEdited = 0;
    return taken;
}

FileOutcome saveProjectFile(const char* path, MotionMode mode) {
    const std::string text = formatProjectText(mode);
    return writeFileAtomically(path, text.data(), text.size());
}

int readProjectFile(MotionMode mode, const FileErrorReport& report) {
    const FileOutcome outcome = loadProjectFile(projectPath, mode);
    if (outcome.ok()) return 0;
    report(
        withDetail(isAboutTheContent(outcome.problem) ? msgIncorrectFile : msgLoadError, outcome));
    return 1;
}

bool writeProjectFile(const char* path, MotionMode mode, const FileErrorReport& report) {
    const FileOutcome outcome = saveProjectFile(path, mode);
    if (outcome.ok()) return true;
    report(withDetail(msgSaveError, outcome));
    return false;
}
