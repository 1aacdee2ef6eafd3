// The names the traces give the frames on the line, told apart by what was sent before.
#include "os/wire_frames.h"
#include "os/wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One frame as sent, with the two texts expected for it at its place in the sequence.
struct Named {
    Bytes frame;
    std::string name;     // as the trace shows it
    std::string awaited;  // as a missing reply's message names it; "" when none is awaited
};

// Each sequence goes through one namer, in order.
struct Sequence {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* title;
    std::vector<Named> frames;
};

// The content does not matter to the tests; the size and what came before make it a block or plain
// data.
const Bytes block(TABLE_BLOCK_SIZE, 0xFF);

// In a relative move, bit 0 of the first byte means X+ and bit 1 Y+, and two distances follow,
// high byte first: 0x12 0x34 is 4660. An axis that does not move is left out of the name, unless
// both distances are 0. An index is sent five times and counts from 0, so five 2s mean macro 3.
// The same kind of frame without its run command is only data.
const Sequence sequences[] = {
    {"JogsAndSingleCommands",
     {{{0x01}, "JOG_Y+", ""},
      {{0x02}, "JOG_X-", ""},
      {{0x03}, "JOG_X+", ""},
      {{0x04}, "JOG_Y-", ""},
      {{0x05}, "GO_ZERO", ""},
      {{0x0B}, "STOP", ""},
      {{0x0C}, "BUTTON_1", ""},
      {{0x0D}, "BUTTON_2", ""},
      {{0x0E}, "LEAVE_MANUAL", ""},
      {{0x99}, "UNKNOWN", "what was sent"}}},
    {"RelativeMovesNameTheAxesThatMove",
     {{{0x41, 0x00, 0x64, 0x00, 0x00}, "MOVE_REL X+ 100 0", "the relative move"},
      {{0x40, 0x00, 0x00, 0x00, 0x64}, "MOVE_REL Y- 0 100", "the relative move"},
      {{0x43, 0x12, 0x34, 0xAB, 0xCD}, "MOVE_REL X+ Y+ 4660 43981", "the relative move"},
      {{0x42, 0x00, 0x00, 0x00, 0x00}, "MOVE_REL X- Y+ 0 0", "the relative move"}}},
    {"StoredItemsAndTheirIndexes",
     {{{DEV_RUN_MACRO}, "RUN_MACRO", "the command to run a macro"},
      {{2, 2, 2, 2, 2}, "MACRO_INDEX 2 (macro 3)", "the index of macro 3"},
      {{DEV_RUN_POSITION}, "RUN_POSITION", "the command to go to a position"},
      {{9, 9, 9, 9, 8}, "POSITION_INDEX (the five bytes differ)", "the position's index"},
      // Five bytes with no command before them are no index.
      {{1, 1, 1, 1, 1}, "DATA 5 bytes", "what was sent"}}},
    {"SettingsDecoded",
     {{{DEV_SETTINGS}, "SETTINGS", "the settings command"},
      {{0, 250, 0x3F, 1, 1, 0},
       "SETTINGS_DATA speed 250 mode 0x3F (repeat unipolar voltage-off keep-position "
       "different-time full-steps) steps/turn 200 pwm 1/0",
       "the settings"},
      {{DEV_SETTINGS}, "SETTINGS", "the settings command"},
      {{0, 10, 0, 2, 5, 3},
       "SETTINGS_DATA speed 10 mode 0x00 (none) steps/turn 400 pwm 5/3",
       "the settings"}}},
};

class WireFrameNames : public testing::TestWithParam<Sequence> {};

TEST_P(WireFrameNames, FollowTheOrderOfTheFrames) {
    // One namer for the whole sequence, since it remembers the commands that give the next frame
    // its meaning.
    WireFrameNamer namer;
    for (const Named& n : GetParam().frames) {
        // Called once for each frame and in order, because classifying also moves the namer on.
        const WireFrame frame = namer.classify(n.frame.data(), n.frame.size());
        EXPECT_EQ(frameName(frame, n.frame.data(), n.frame.size()), n.name);
        EXPECT_EQ(awaitedReply(frame), n.awaited) << n.name;
        // The yes-or-no answer must agree with the text: an empty text means that no reply is
        // awaited.
        EXPECT_EQ(replyAwaited(frame), !n.awaited.empty()) << n.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WireFrameNames, testing::ValuesIn(sequences),
                         [](const auto& test) { return std::string(test.param.title); });

// The blocks are counted from 1, as the download's progress counts them, with the area
// they fill; after the last one a block-sized frame is no block.
TEST(WireFrameNamesOfADownload, CountTheBlocksAndEndWithTheLast) {
    WireFrameNamer namer;
    const Bytes command{DEV_DOWNLOAD};
    const WireFrame download = namer.classify(command.data(), 1);
    EXPECT_EQ(frameName(download, command.data(), 1), "DOWNLOAD");
    // The command itself needs an ACK before blocks follow, unlike the blocks below, which accept
    // other bytes too.
    EXPECT_TRUE(exchangeGoesOn(download, DEV_ACK));
    EXPECT_FALSE(exchangeGoesOn(download, DEV_NAK));
    std::vector<std::string> names;
    for (int i = 0; i < TABLE_BLOCK_COUNT; ++i) {
        const WireFrame frame = namer.classify(block.data(), block.size());
        names.push_back(frameName(frame, block.data(), block.size()));
        // The checksum comes once, after the last block, and not after each one.
        EXPECT_EQ(checksumFollows(frame), i == TABLE_BLOCK_COUNT - 1) << names.back();
        EXPECT_TRUE(exchangeGoesOn(frame, 0x00)) << "any byte but NAK accepts a block";
        EXPECT_FALSE(exchangeGoesOn(frame, DEV_NAK));
        // i counts from 0, so 40 is the block shown as 41.
        if (i == 40) {
            EXPECT_EQ(awaitedReply(frame), "block 41 of 168");
        }
    }
    // Each macro fills 16 blocks, so ten macros take 160 and the positions the remaining 8. Index
    // 15 is still macro 1, 16 begins macro 2, and 160 begins the positions.
    EXPECT_EQ(names[0], "BLOCK 1/168 (macro 1)");
    EXPECT_EQ(names[15], "BLOCK 16/168 (macro 1)");
    EXPECT_EQ(names[16], "BLOCK 17/168 (macro 2)");
    EXPECT_EQ(names[159], "BLOCK 160/168 (macro 10)");
    EXPECT_EQ(names[160], "BLOCK 161/168 (positions)");
    EXPECT_EQ(names[167], "BLOCK 168/168 (positions)");
    // The same bytes as before, now with the count used up.
    const WireFrame after = namer.classify(block.data(), block.size());
    EXPECT_EQ(frameName(after, block.data(), block.size()), "DATA 32 bytes");
}

TEST(WireFrameNamesOfADownload, AnInterruptedDownloadIsOver) {
    WireFrameNamer namer;
    const Bytes command{DEV_DOWNLOAD};
    namer.classify(command.data(), 1);
    namer.classify(block.data(), block.size());
    const Bytes stop{DEV_STOP};
    // The stop ends the download after one block, although 167 were still to come.
    namer.classify(stop.data(), 1);
    EXPECT_EQ(namer.classify(block.data(), block.size()).kind, FrameKind::Unknown);
}

TEST(WireTraceLine, ShowsTheFrameWhatCameOfItAndItsBytes) {
    const Bytes move{0x41, 0x00, 0x64, 0x00, 0x00};
    // The time is in seconds with six decimals, padded to eleven characters so that the lines
    // align; the reply's delay is rounded to a tenth of a millisecond, 1.1234 to 1.1.
    EXPECT_EQ(frameTraceLine(12.345, "TX MOVE_REL X+ 100 0", replyOutcome(0x37, 1.1234),
                             move.data(), move.size()),
              "  12.345000  TX MOVE_REL X+ 100 0  RX 0x37 after 1.1 ms  | 41 00 64 00 00");
    const uint8_t jog = 0x03;
    // An empty outcome leaves out its column together with the spaces before it.
    EXPECT_EQ(frameTraceLine(0.5, "TX JOG_X+", {}, &jog, 1), "   0.500000  TX JOG_X+  | 03");
    const uint8_t sum = 0x34;
    // For a received byte the outcome text takes the place of the frame's name, and the label
    // "CHECKSUM" goes before the value.
    EXPECT_EQ(frameTraceLine(6.2, replyOutcome(sum, 37.04, "CHECKSUM"), {}, &sum, 1),
              "   6.200000  RX CHECKSUM 0x34 after 37.0 ms  | 34");
}

}  // namespace
