#include "data/config_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/atomic_file.h"
#include "data/config_text.h"
#include "data/file_state.h"
#include "serial/serial_port.h"

namespace {

// The program's own file is under 200 bytes; a stray large file costs no more than this.
constexpr size_t CONFIG_READ_LIMIT = 64 * 1024;

ConfigContents currentContents()
{
    ConfigContents contents;
    contents.portIndex = portIndex;
    memcpy(contents.lastEditedFile, lastEditedFile, sizeof contents.lastEditedFile);
    return contents;
}

}  // namespace

int readConfigFile()
{
    FILE* file = fopen(CONFIG_FILE_NAME, "rb");
    if (!file) {
        portIndex = 0;
        writeConfigFile();
        return 1;
    }
    std::string text(CONFIG_READ_LIMIT, '\0');
    text.resize(fread(text.data(), 1, text.size(), file));
    fclose(file);

    ConfigContents contents = currentContents();
    parseConfigText(text, portCount, contents);
    portIndex = contents.portIndex;
    memcpy(lastEditedFile, contents.lastEditedFile, sizeof lastEditedFile);
    setPort();
    return 0;
}

void writeConfigFile()
{
    std::string text = formatConfigText(currentContents());
    writeFileAtomically(CONFIG_FILE_NAME, text.data(), text.size());
}
