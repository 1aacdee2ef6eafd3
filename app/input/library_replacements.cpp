/*
 * Looks up each listed function in the loaded screen library's linkage table and gathers a message
 * for each whose calls do not end in the program.
 */
#include "app/input/library_replacements.h"

#include "app/input/linkage_table.h"

namespace {

constexpr const char* SCREEN_LIBRARY = "libfinal.so";

}  // namespace

ReplacementCheck checkLibraryReplacements() {
    ReplacementCheck check;
    for (const LibraryReplacement& replacement : LIBRARY_REPLACEMENTS) {
        if (linkageOf(SCREEN_LIBRARY, replacement.symbol) == Linkage::IntoProgram) continue;
        check.lost.push_back(std::string("the screen library calls its own ") +
                             replacement.function + ", not the console's: " + replacement.lost);
        // Once set by one entry, this stays set whatever later entries find.
        check.refuse = check.refuse || replacement.stopDepends;
    }
    return check;
}
