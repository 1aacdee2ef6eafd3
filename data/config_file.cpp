/*
 * Moves the port index and the project's last edited file between the program and its
 * configuration file. Both directions pass through ConfigContents, which currentContents fills
 * from the project. Writes replace the file whole.
 */
#include "data/config_file.h"

#include <cstring>
#include <string>

#include "data/atomic_file.h"
#include "data/config_text.h"
#include "data/file_state.h"
#include "data/regular_file.h"

namespace {

// The program's own file is under 200 bytes; a stray large file costs no more than this.
constexpr size_t CONFIG_READ_LIMIT = size_t{64} * 1024;

ConfigContents currentContents(const Project& project, int16_t portIndex) {
    ConfigContents contents;
    contents.portIndex = portIndex;
    memcpy(contents.lastEditedFile, project.lastEditedFile, sizeof contents.lastEditedFile);
    return contents;
}

}  // namespace

ConfigReading readConfigFile(Project& project, int16_t portCount, MissingConfig missing) {
    std::string text;
    const FileOutcome read = readRegularFile(CONFIG_FILE_NAME, CONFIG_READ_LIMIT, text);
    if (!read.ok()) {
        // The caller gets the read's failure whatever comes of this write.
        if (missing == MissingConfig::WriteDefault) writeConfigFile(project, 0);
        return {false, 0, read};
    }

    // Starts from the project's own file name and port 0, which stand wherever parsing changes
    // nothing.
    ConfigContents contents = currentContents(project, 0);
    parseConfigText(text, portCount, contents);
    memcpy(project.lastEditedFile, contents.lastEditedFile, sizeof project.lastEditedFile);
    // The port index goes back to the caller only; the project does not receive it here.
    return {true, contents.portIndex, {}};
}

FileOutcome writeConfigFile(const Project& project, int16_t portIndex) {
    std::string text = formatConfigText(currentContents(project, portIndex));
    return writeFileAtomically(CONFIG_FILE_NAME, text.data(), text.size());
}
