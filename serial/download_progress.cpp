/*
 * Estimates the seconds left in a download from the average time per finished block, and words the
 * progress for display.
 */
#include "serial/download_progress.h"

#include <cmath>

#include "os/wire.h"
#include "serial/table_image.h"

namespace {

using Seconds = std::chrono::duration<double>;

// A block, its reply and the pause after it.
constexpr double LINE_BLOCK_SECONDS =
    (TABLE_BLOCK_SIZE + 1) * LINE_BYTE_SECONDS + BLOCK_PAUSE_MS / 1000.0;

}  // namespace

DownloadProgress downloadProgress(int blocksDone, int blocksTotal,
                                  std::chrono::steady_clock::duration elapsed) {
    // With no block done there is no average to divide out, so the line's pace serves: 33 bytes
    // and the 2 ms pause take about 36.4 ms, and 168 blocks about 6.1 s, shown as 7.
    const double perBlock = blocksDone > 0
                                ? std::chrono::duration_cast<Seconds>(elapsed).count() / blocksDone
                                : LINE_BLOCK_SECONDS;
    const double left = perBlock * (blocksTotal - blocksDone);
    return {blocksDone, blocksTotal, static_cast<int>(std::ceil(left))};
}

std::string progressText(const DownloadProgress& progress) {
    return std::to_string(progress.blocksDone) + " of " + std::to_string(progress.blocksTotal) +
           " blocks, " + std::to_string(progress.secondsLeft) + " s left";
}
