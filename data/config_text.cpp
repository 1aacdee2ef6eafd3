#include "data/config_text.h"

#include <cstring>

#include "data/text_tokens.h"

namespace {

constexpr const char* PORT_NAMES[] = {
    "Serialport:COM1",
    "Serialport:COM2",
    "Serialport:COM3",
    "Serialport:COM4",
};
constexpr int16_t PORT_NAME_COUNT = 4;

int16_t portNamed(const char* token) {
    for (int16_t index = 0; index < PORT_NAME_COUNT; ++index) {
        if (strcmp(token, PORT_NAMES[index]) == 0) return index;
    }
    return PORT_NAME_COUNT;
}

}  // namespace

void parseConfigText(std::string_view text, int16_t portCount, ConfigContents& contents) {
    size_t pos = 0;
    char portToken[CONFIG_PORT_TOKEN_SIZE] = "";
    readToken(text, pos, portToken, sizeof portToken);
    int16_t index = portNamed(portToken);
    contents.portIndex = (index == PORT_NAME_COUNT || index + 1 > portCount) ? int16_t{0} : index;
    // A token that begins with a zero byte names nothing: taken, it would be written back as
    // an empty line and the next name read in its place.
    for (char(&name)[PATH_SIZE] : contents.lastEditedFile) {
        char token[PATH_SIZE];
        if (readToken(text, pos, token, sizeof token) && token[0] != '\0')
            memcpy(name, token, sizeof token);
    }
}

std::string formatConfigText(const ConfigContents& contents) {
    std::string text = "Serialport:COM";
    text += static_cast<char>('1' + contents.portIndex);
    text += "\r\n";
    text += contents.lastEditedFile[0];
    text += "\r\n";
    text += contents.lastEditedFile[1];
    return text;
}
