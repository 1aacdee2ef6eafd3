// The journal as the start-up and torvan --held read it: any bytes give at most one
// download, which is well formed, and which goes through the writer and the reader
// unchanged; any
// bytes as a value are written as one line the reader takes.
#include <chrono>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "journal/journal_events.h"
#include "journal/journal_reader.h"
#include "journal/json_line.h"
#include "journal/json_text.h"

namespace {

const std::string DEVICE = "/dev/ttyUSB0";

bool sameRecord(const journal::DownloadRecord& a, const journal::DownloadRecord& b) {
    return a.time == b.time && a.user == b.user && a.port == b.port && a.device == b.device &&
           a.project == b.project && a.sha256 == b.sha256 && a.checksum == b.checksum &&
           a.mode == b.mode && a.edited == b.edited && a.ok == b.ok && a.cause == b.cause;
}

// What the reader found, written as the console writes a download, and read again.
journal::DownloadRecord rewritten(const journal::DownloadRecord& found) {
    journal::JsonObject line;
    line.text("time", found.time)
        .text("event", journal::EVENT_DOWNLOAD)
        .text("user", found.user)
        .text("port", found.port)
        .text("device", found.device);
    journal::addDownload(line,
                         {found.project, found.sha256, found.checksum, found.mode, found.edited},
                         {found.ok, found.cause});
    const auto again = journal::lastDownloadIn(line.json() + "\n", found.device);
    require(again.has_value(), "a download written is read back");
    return *again;
}

bool holdsNoControlByte(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto found = journal::lastDownloadIn(text, DEVICE)) {
        require(found->device == DEVICE, "only the device's downloads count");
        require(found->checksum >= 0 && found->checksum <= 255, "the checksum is one byte");
        require(found->sha256.empty() || found->sha256.size() == 64, "the digest is whole");
        require(!found->time.empty(), "a download has its time");
        // Text that is no UTF-8 is replaced as it is written; after that, a record goes
        // through the writer and the reader unchanged.
        const journal::DownloadRecord once = rewritten(*found);
        require(sameRecord(rewritten(once), once), "a download written back reads the same");
    }
    const std::string line = journal::JsonObject().text("value", text).json();
    require(holdsNoControlByte(line), "a line holds no control byte");
    require(journal::parseJsonObject(line).has_value(), "every line written is read");
    return 0;
}
