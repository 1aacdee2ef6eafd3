#include "data/config_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/atomic_file.h"
#include "data/config_text.h"
#include "data/file_state.h"

namespace {

// The program's own file is under 200 bytes; a stray large file costs no more than this.
constexpr size_t CONFIG_READ_LIMIT = 64 * 1024;

ConfigContents currentContents(int16_t portIndex) {
    ConfigContents contents;
    contents.portIndex = portIndex;
    memcpy(contents.lastEditedFile, lastEditedFile, sizeof contents.lastEditedFile);
    return contents;
}

}  // namespace

ConfigReading readConfigFile(int16_t portCount) {
    FILE* file = fopen(CONFIG_FILE_NAME, "rb");
    if (!file) {
        writeConfigFile(0);
        return {false, 0};
    }
    std::string text(CONFIG_READ_LIMIT, '\0');
    text.resize(fread(text.data(), 1, text.size(), file));
    fclose(file);

    ConfigContents contents = currentContents(0);
    parseConfigText(text, portCount, contents);
    memcpy(lastEditedFile, contents.lastEditedFile, sizeof lastEditedFile);
    return {true, contents.portIndex};
}

void writeConfigFile(int16_t portIndex) {
    std::string text = formatConfigText(currentContents(portIndex));
    writeFileAtomically(CONFIG_FILE_NAME, text.data(), text.size());
}
