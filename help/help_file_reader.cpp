#include "help/help_file_reader.h"

#include <sys/stat.h>

#include <string>

#include "data/regular_file.h"
#include "help/help_compiled_form.h"
#include "help/help_text_form.h"

namespace {

// Far beyond any help text; a larger file is not one and is not read into memory.
constexpr std::size_t MAX_HELP_MEGABYTES = 16;
constexpr std::size_t MAX_HELP_FILE = MAX_HELP_MEGABYTES * 1024 * 1024;

HelpFile tooBig(const char* path) {
    HelpFile file;
    file.fallback = messageTopic(std::string("\n The help file is too big to show:\n ") + path +
                                 "\n is larger than the " + std::to_string(MAX_HELP_MEGABYTES) +
                                 " MB a help file may be.");
    return file;
}

}  // namespace

std::optional<HelpFile> readHelpFile(const char* path) {
    // Told before anything is read; the read's own limit holds a file that grows meanwhile.
    struct stat status {};
    if (stat(path, &status) == 0 && S_ISREG(status.st_mode) &&
        std::size_t(status.st_size) > MAX_HELP_FILE)
        return tooBig(path);
    std::string bytes;
    if (!readRegularFile(path, MAX_HELP_FILE + 1, bytes).ok()) return std::nullopt;
    if (bytes.size() > MAX_HELP_FILE) return tooBig(path);
    return parseHelpFile(bytes);
}

HelpFile parseHelpFile(std::string_view bytes) {
    if (bytes.substr(0, COMPILED_HELP_MAGIC.size()) == COMPILED_HELP_MAGIC)
        return readCompiledHelp(bytes);
    return readTextHelp(bytes);
}
