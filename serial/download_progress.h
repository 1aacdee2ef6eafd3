#pragma once
// How far a table download has come, for the WAIT box and the scripted download.

#include <chrono>
#include <string>

struct DownloadProgress {
    int blocksDone = 0;  // acknowledged by the controller
    int blocksTotal = 0;
    int secondsLeft = 0;  // rounded up
};

// After blocksDone of blocksTotal blocks in elapsed: the rest at the pace so far, or,
// before the first acknowledgement, at the pace of the line.
DownloadProgress downloadProgress(int blocksDone, int blocksTotal,
                                  std::chrono::steady_clock::duration elapsed);

// "42 of 168 blocks, 5 s left"
std::string progressText(const DownloadProgress& progress);
