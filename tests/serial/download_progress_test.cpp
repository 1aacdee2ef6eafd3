/*
 * Checks the remaining time worked out from the blocks done and the time taken, and the length of
 * its text.
 */
#include "serial/download_progress.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

// secondsLeft is rounded up, so 10.02 s counts as 11. With no block done there is no pace yet, and
// the line speed gives the estimate.
struct Estimate {
    int blocksDone;
    milliseconds elapsed;
    int secondsLeft;
};

TEST(DownloadProgress, SecondsLeftFollowThePaceSoFar) {
    const Estimate estimates[] = {
        {0, milliseconds(0), 7},        // 168 x (33 byte times + 2 ms) at 9600 baud: 6.1 s
        {84, milliseconds(3000), 3},    // half in 3 s
        {100, milliseconds(10000), 7},  // 68 more at 0.1 s: 6.8 s, rounded up
        {1, milliseconds(60), 11},      // 167 x 0.06 s = 10.02 s
        {168, milliseconds(6200), 0},
    };
    for (const Estimate& e : estimates) {
        const DownloadProgress p = downloadProgress(e.blocksDone, 168, e.elapsed);
        EXPECT_EQ(p.blocksDone, e.blocksDone);
        EXPECT_EQ(p.blocksTotal, 168);
        EXPECT_EQ(p.secondsLeft, e.secondsLeft) << e.blocksDone << " blocks";
    }
}

TEST(DownloadProgress, TextFitsTheWaitBox) {
    EXPECT_EQ(progressText({42, 168, 5}), "42 of 168 blocks, 5 s left");
    // Three digits in each number give 29 characters, within the 32.
    EXPECT_LE(progressText({168, 168, 999}).size(), 32u) << "the width of the box's text";
}

}  // namespace
