#pragma once
// The frames on the line named as someone with a line analyser reads them: the command
// and its decoded parameters ("MOVE_REL X+ 100 0", "BLOCK 12/168 (macro 1)"), what a missing
// reply was awaited for, and the trace line that shows a frame with its reply and its raw
// bytes. The console's trace and the virtual controller's --verbose print the same lines,
// so the names sit beside the wire's bytes, the one place both take from.

#include <cstddef>
#include <cstdint>
#include <string>

struct WireCommand;

enum class FrameKind : uint8_t {
    Command,        // a command's frame: its byte, and DEV_MOVE_REL's distances
    MacroIndex,     // the five index bytes after DEV_RUN_MACRO
    PositionIndex,  // the five index bytes after DEV_RUN_POSITION
    SettingsData,   // the six bytes after DEV_SETTINGS
    Block,          // one block of the table image after DEV_DOWNLOAD
    Unknown,        // anything the protocol does not expect here
};

struct WireFrame {
    FrameKind kind = FrameKind::Unknown;
    const WireCommand* command = nullptr;  // a Command's entry in the command table
    int block = -1;                        // a Block's number, 0..TABLE_BLOCK_COUNT-1
    int index = -1;                        // an index frame's index when its five bytes agree
};

// Tells the frames apart by the order they are sent in, as the command table gives it:
// five bytes after DEV_RUN_MACRO are its index, 32 after DEV_DOWNLOAD its first block.
// Cheap: it names nothing until asked.
class WireFrameNamer {
public:
    WireFrame classify(const uint8_t* bytes, size_t count);

private:
    const WireCommand* dataOf_ = nullptr;  // the command whose data may come next
    int nextData_ = 0;                     // the number of its data frame that may come
};

// "MOVE_REL X+ 100 0", "MACRO_INDEX 2 (macro 3)", "SETTINGS_DATA speed 10 ...".
std::string frameName(const WireFrame& frame, const uint8_t* bytes, size_t count);
// What its reply is, for a message about a reply that never came ("the relative move",
// "the index of macro 3": numbered from 1 as the console shows them);
// empty when the controller does not answer it.
std::string awaitedReply(const WireFrame& frame);
// Whether the controller answers it.
bool replyAwaited(const WireFrame& frame);
// The last block's reply is followed by the image's checksum.
bool checksumFollows(const WireFrame& frame);
// Whether the exchange goes on after this reply: the data after an acknowledged download
// or settings command, the index after a stored item's command, the next block (or the
// checksum) after an accepted one.
bool exchangeGoesOn(const WireFrame& frame, uint8_t reply);

// "  12.345678  TX MOVE_REL X+ 100 0  RX 0x37 after 1.1 ms  | 41 00 64 00 00": the
// seconds, what went over the line, what came of it (may be empty) and the raw bytes.
std::string frameTraceLine(double seconds, const std::string& what, const std::string& outcome,
                           const uint8_t* bytes, size_t count);
// "RX 0x37 after 1.1 ms"; with a name, "RX CHECKSUM 0x34 after 2.0 ms".
std::string replyOutcome(uint8_t reply, double afterMs, const char* name = nullptr);
