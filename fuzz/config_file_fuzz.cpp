// torvan.cfg as the start-up reads it from the disk: the port is one the machine has, the
// names are terminated, and what is written back reads the same.
#include <cstring>

#include "data/config_file.h"
#include "data/file_state.h"
#include "data/program_defaults.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr int16_t PORT_COUNTS[] = {1, 2, 4};

// The search stops after PATH_SIZE bytes, so a name without an end is not read beyond its array.
bool terminated(const char (&name)[PATH_SIZE]) { return memchr(name, '\0', PATH_SIZE) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Must run before the first input changes the working directory.
    resolvePathArguments(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchDirectory();
    Project project;
    fillProgramDefaults(project);
    const auto& lastEditedFile = project.lastEditedFile;
    writeInput(CONFIG_FILE_NAME, data, size);
    // Chosen from the input's size, so the same input always meets the same machine: 5 bytes give
    // index 2, four ports.
    const int16_t portCount = PORT_COUNTS[size % 3];
    const ConfigReading first = readConfigFile(project, portCount);
    require(first.found, "a plain file is found");
    require(first.portIndex >= 0 && first.portIndex < portCount, "the port is one there is");
    require(terminated(lastEditedFile[0]) && terminated(lastEditedFile[1]), "names end");

    char names[2][PATH_SIZE];
    // Copied because the second read writes into the same project, and lastEditedFile refers to
    // that. The check above makes the strcmp below stop within each name.
    memcpy(names, lastEditedFile, sizeof names);
    require(writeConfigFile(project, first.portIndex).ok(), "the file is written back");
    const ConfigReading again = readConfigFile(project, portCount);
    require(again.portIndex == first.portIndex, "the port reads back the same");
    for (int mode = 0; mode < 2; ++mode)
        require(strcmp(names[mode], lastEditedFile[mode]) == 0, "the names read back the same");
    return 0;
}
