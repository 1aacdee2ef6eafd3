#include "app/help/help_file_reader.h"

#include <string>

#include "app/help/help_compiled_form.h"
#include "app/help/help_text_form.h"
#include "data/regular_file.h"

namespace {

// Far beyond any help text; a larger file is not one and is not read into memory.
constexpr std::size_t MAX_HELP_FILE = std::size_t{16} * 1024 * 1024;

}  // namespace

std::optional<HelpFile> readHelpFile(const char* path) {
    std::string bytes;
    if (!readRegularFile(path, MAX_HELP_FILE + 1, bytes).ok()) return std::nullopt;
    if (bytes.size() > MAX_HELP_FILE) return HelpFile{};
    return parseHelpFile(bytes);
}

HelpFile parseHelpFile(std::string_view bytes) {
    if (bytes.substr(0, COMPILED_HELP_MAGIC.size()) == COMPILED_HELP_MAGIC)
        return readCompiledHelp(bytes);
    return readTextHelp(bytes);
}
