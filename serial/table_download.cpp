#include "serial/table_download.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "serial/controller_protocol.h"

#include "os/clock.h"
#include "os/termination_signals.h"
#include "os/wire.h"
#include "serial/exchange_messages.h"
#include "serial/exchange_reporter.h"
#include "serial/serial_port.h"
#include "serial/stop_watch.h"
#include "serial/table_image.h"

namespace {

constexpr const char* msgBlockUnanswered = "Communication error !";
constexpr const char* msgChecksumError = "Checksum error !";

void sendBlock(ControllerLink& link, const TableImage& image, int block) {
    link.sendBytes(image.data() + std::ptrdiff_t{block} * TABLE_BLOCK_SIZE, TABLE_BLOCK_SIZE);
}

// A request to end the program ends the download between two blocks, never inside one: the
// controller would take what the next program sends for the rest of the block. The program
// ends on the signal once the download is over, so nothing is reported here.
bool endedBySignal(ControllerLink& link, WaitIndicator& wait, int blocksSent) {
    const int signal = os::terminationSignal();
    if (!signal) return false;
    wait.remove();
    const char* name = sigabbrev_np(signal);
    link.trace.event("download ended by " + (name ? "SIG" + std::string(name) : "a signal") +
                     " after " + std::to_string(blocksSent) + " of " +
                     std::to_string(TABLE_BLOCK_COUNT) + " blocks");
    return true;
}

// How the transfer failed, or nothing when the controller took every block; on failure the
// WAIT box is down and the failure reported.
std::optional<DownloadOutcome> sendBlocks(ControllerLink& link, const TableImage& image,
                                          WaitIndicator& wait) {
    const auto start = os::MonotonicClock::now();
    wait.progress(downloadProgress(0, TABLE_BLOCK_COUNT, {}));
    for (int block = 0; block < TABLE_BLOCK_COUNT; ++block) {
        if (endedBySignal(link, wait, block)) return DownloadOutcome::EndedBySignal;
        sendBlock(link, image, block);
        const uint16_t reply = link.recvByte();
        // The signal may have come during the wait; the reply, or its silence, is traced.
        if (endedBySignal(link, wait, block + 1)) return DownloadOutcome::EndedBySignal;
        if (reply == DEV_NAK) {
            wait.remove();
            reportError(msgEepromWriteError);
            return DownloadOutcome::BlockRefused;
        }
        if (reply == RECV_TIMEOUT) {
            wait.remove();
            reportCommunicationError(link, msgBlockUnanswered);
            return DownloadOutcome::BlockUnanswered;
        }
        // Any other byte is an acceptance. The progress is shown inside the pause, so
        // the line keeps its timing.
        const auto acknowledged = os::MonotonicClock::now();
        wait.progress(downloadProgress(block + 1, TABLE_BLOCK_COUNT, acknowledged - start));
        os::delayUntil(acknowledged + std::chrono::milliseconds(BLOCK_PAUSE_MS));
    }
    return std::nullopt;
}

}  // namespace

DownloadOutcome sendStepTable(ControllerLink& link, const StepTable& table, MotionMode mode,
                              WaitIndicator& wait) {
    // A stop byte amid the blocks would be taken for table data.
    const StopPlaceScope stopKept(link.stopWatch, StopPlace::Kept, [&wait] { wait.stopFollows(); });
    if (!openAcknowledgedTransfer(link, DEV_DOWNLOAD)) return DownloadOutcome::CommandRefused;
    os::delayMs(ACKNOWLEDGE_PAUSE_MS);
    wait.show();
    const TableImage image = tableImage(table, mode);
    const uint8_t checksum = tableChecksum(image);
    link.trace.expectChecksum(checksum);
    if (const std::optional<DownloadOutcome> failure = sendBlocks(link, image, wait))
        return *failure;

    const uint16_t answer = link.recvByte();
    wait.remove();
    if (answer == checksum) {
        reportConfirmation(msgDownloadOk);
        return DownloadOutcome::Confirmed;
    }
    if (answer == RECV_TIMEOUT) {
        reportCommunicationError(link, msgChecksumError);  // a vanished link is named under it
        return DownloadOutcome::ChecksumMissing;
    }
    reportError(msgChecksumError);
    return DownloadOutcome::ChecksumWrong;
}
