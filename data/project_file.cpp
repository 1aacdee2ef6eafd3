/*
 * Joins disk access to the project text format. Loading reads the file into a string and only then
 * parses it into the step table; saving formats the whole table first and hands the finished bytes
 * to one atomic write. The reporting variants wrap these two and turn a failed outcome into a
 * message for the operator, while projectFileMode needs no project at all.
 */
#include "data/project_file.h"

#include "data/atomic_file.h"
#include "data/file_state.h"
#include "data/project_text.h"
#include "data/regular_file.h"

namespace {

// The program's files are under 20 KB. Past this much a stray file (a disk image chosen by
// mistake) is not read on: what was read then ends early and is refused.
constexpr size_t PROJECT_READ_LIMIT = size_t{1024} * 1024;

// Splits failures for readProjectFile: these four get "Incorrect file !", while every other
// problem gets "Load error !".
bool isAboutTheContent(FileProblem problem) {
    return problem == FileProblem::NotAProjectFile || problem == FileProblem::OtherMode ||
           problem == FileProblem::CutShort || problem == FileProblem::BadField;
}

std::string withReason(const char* message, const char* path, const FileOutcome& outcome,
                       MotionMode mode, bool writing) {
    // The brackets matter: message and "\n" are both plain character pointers, which cannot be
    // added to each other.
    return message + ("\n" + problemLine(path, outcome, mode, writing));
}

}  // namespace

FileOutcome loadProjectFile(Project& project, const char* path, MotionMode mode) {
    std::string text;
    if (FileOutcome read = readRegularFile(path, PROJECT_READ_LIMIT, text); !read.ok()) return read;
    FileOutcome taken = readProjectText(project.stepTable, text, mode);
    // Cleared only after the table was replaced; a refused file leaves both the table and its
    // edited mark alone.
    if (taken.ok()) project.fileEdited = 0;
    return taken;
}

FileOutcome saveProjectFile(const Project& project, const char* path, MotionMode mode) {
    // The project is const here, so a save does not clear fileEdited.
    const std::string text = formatProjectText(project.stepTable, mode);
    return writeFileAtomically(path, text.data(), text.size());
}

int readProjectFile(Project& project, MotionMode mode, const FileErrorReport& report) {
    const char* projectPath = project.projectPath;
    const FileOutcome outcome = loadProjectFile(project, projectPath, mode);
    if (outcome.ok()) return 0;
    report(withReason(isAboutTheContent(outcome.problem) ? msgIncorrectFile : msgLoadError,
                      projectPath, outcome, mode, false));
    return 1;
}

std::optional<MotionMode> projectFileMode(const char* path) {
    std::string text;
    if (!readRegularFile(path, PROJECT_READ_LIMIT, text).ok()) return std::nullopt;
    return projectTextMode(text);
}

FileOutcome writeProjectFile(const Project& project, const char* path, MotionMode mode,
                             const FileErrorReport& report) {
    FileOutcome outcome = saveProjectFile(project, path, mode);
    if (!outcome.ok()) report(withReason(msgSaveError, path, outcome, mode, true));
    return outcome;
}
