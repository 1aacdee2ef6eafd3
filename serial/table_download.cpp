#include "serial/table_download.h"

#include <cstddef>
#include <optional>

#include "serial/controller_protocol.h"

#include "os/clock.h"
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

// How the transfer failed, or nothing when the controller took every block; on failure the
// WAIT box is down and the failure reported.
std::optional<DownloadOutcome> sendBlocks(ControllerLink& link, const TableImage& image,
                                          WaitIndicator& wait) {
    const auto start = os::MonotonicClock::now();
    wait.progress(downloadProgress(0, TABLE_BLOCK_COUNT, {}));
    for (int block = 0; block < TABLE_BLOCK_COUNT; ++block) {
        sendBlock(link, image, block);
        const uint16_t reply = link.recvByte();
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
    const StopPlaceScope stopKept(StopPlace::Kept, [&wait] { wait.stopFollows(); });
    if (!openAcknowledgedTransfer(link, DEV_DOWNLOAD)) return DownloadOutcome::CommandRefused;
    os::delayMs(ACKNOWLEDGE_PAUSE_MS);
    wait.show();
    const TableImage image = tableImage(table, mode);
    const uint8_t checksum = tableChecksum(image);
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
