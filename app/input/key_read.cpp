// The library reads what the terminal sent a byte at a time, and switches the descriptor to
// non-blocking and back around each byte: twelve system calls for a cursor key, where the
// key itself costs the console a handful more. This reader, which replaces the library's
// as the key wait does (it calls it through its procedure linkage table), takes what has
// come in one read after a look that it is there, and hands the bytes to the library's own
// parser one by one as it did. The descriptor's mode is never touched: it is the shell's
// too.
#include <final/final.h>

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "app/input/escape_split.h"

namespace finalcut {

void FKeyboard::parseKeyBuffer() {
    time_keypressed = FObject::getCurrentTime();
    const int terminal = FTermios::getStdIn();
    // Each byte makes at most a key or so: a read no larger than the queue's room keeps
    // the queue's bound as the library's byte-wise read does.
    while (fkey_queue.size() < MAX_QUEUE_SIZE) {
        pollfd waiting{terminal, POLLIN, 0};
        if (poll(&waiting, 1, 0) <= 0 || !(waiting.revents & POLLIN)) return;
        std::array<char, MAX_QUEUE_SIZE> bytes{};
        const std::size_t room = MAX_QUEUE_SIZE - fkey_queue.size();
        const ssize_t got = read(terminal, bytes.data(), room);
        if (got <= 0) return;
        for (ssize_t i = 0; i < got; ++i) {
            has_pending_input = false;
            // A character the next byte cuts short is the replacement character: the parser
            // would take the bytes of the key after it, the Stop's among them, as its rest.
            const char next = bytes[std::size_t(i)];
            if (fifo_offset > 0 && !continuesCharacter(next) &&
                std::size_t(fifo_offset) <
                    announcedLength(static_cast<unsigned char>(fifo_buf[0]))) {
                std::memcpy(fifo_buf, "\xEF\xBF\xBD", 3);
                fifo_offset = 3;
                fkey_queue.push(keyCorrection(parseKeyString()));
                fifo_offset = int(stringLength(fifo_buf));
            }
            if (fifo_offset + 1 <= int(FIFO_BUF_SIZE)) {
                fifo_buf[fifo_offset] = bytes[std::size_t(i)];
                fifo_offset++;
                fifo_in_use = true;
            }
            while (fifo_offset > 0 && fkey != FKey::Incomplete) {
                fkey = parseKeyString();
                fkey = keyCorrection(fkey);
                if (fkey == FKey::X11mouse || fkey == FKey::Extended_mouse ||
                    fkey == FKey::Urxvt_mouse) {
                    key = fkey;
                    mouseTracking();
                    fifo_offset = int(stringLength(fifo_buf));
                    break;
                }
                if (fkey != FKey::Incomplete) {
                    fkey_queue.push(fkey);
                    fifo_offset = int(stringLength(fifo_buf));
                }
            }
            fkey = FKey::None;
        }
        // A shorter read took all there was.
        if (std::size_t(got) < room) return;
    }
}

}  // namespace finalcut
