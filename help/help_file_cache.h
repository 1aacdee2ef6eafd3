#pragma once
// The help file read once and kept while it stays the same file with the same contents,
// so that F1 on a large file does not read and parse it every time. Every load looks at
// the file again: one replaced, edited, moved or removed is never shown from memory.

#include <sys/stat.h>

#include <memory>
#include <string>

#include "help/help_layout_cache.h"
#include "help/help_topic.h"

// What tells one state of a file from another without reading it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity& other) const;
};

struct LoadedHelp {
    HelpFile file;
    HelpLayoutCache layouts;  // of file's topics
};

class HelpFileCache {
public:
    // The file at path, read anew unless it is the one held and unchanged since; nothing
    // when it cannot be opened or read. What it answers stays valid until the next load.
    LoadedHelp* load(const std::string& path);

private:
    FileIdentity identity_;
    std::unique_ptr<LoadedHelp> loaded_;
};
