/*
 * Pins down the byte layout that tableImage gives a step table, and the checksum over it. The
 * layout tests edit one thing in a zeroed table and compare the images before and after, so a
 * stray write shows up as well as a misplaced field. Further tests check where the 0xFF fill
 * stands, how the image divides into 32-byte blocks, and what the program's default table turns
 * into. The expected offsets are mostly written out as numbers, so a change of layout has to be
 * repeated here by hand.
 */
#include "serial/table_image.h"

#include "data/file_state.h"
#include "data/program_defaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Every field the download sends is 0, macro lengths included.
std::unique_ptr<StepTable> zeroTable() { return std::make_unique<StepTable>(); }

Bytes slice(const TableImage& image, int offset, int length) {
    return Bytes(image.begin() + offset, image.begin() + offset + length);
}

// A macro area is 512 bytes: 50 steps of 8 bytes at 0, the length eight times at 400, fill at 408,
// 50 output lines at 416 and fill from 466. Ten such areas put the positions at 5120.
int macroArea(int macro) { return macro * MACRO_AREA_SIZE; }
int macroStepAt(int macro, int step) { return macroArea(macro) + step * TABLE_ENTRY_SIZE; }
int positionAt(int position) { return POSITION_AREA_OFFSET + position * TABLE_ENTRY_SIZE; }

// A run of bytes the edit must produce, with its offset counted from the start of the whole image.
struct Piece {
    int offset;
    Bytes bytes;
};

struct LayoutCase {
    const char* name;
    MotionMode mode;
    // Applied to a zeroed table between the two images, so whatever it sets is the only possible
    // cause of a difference.
    std::function<void(StepTable&)> edit;
    std::vector<Piece> changed;  // against the image of the zero table; nothing else may change
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

StepEntry& step(StepTable& t, int macro, int s) { return t.entry[macroStepEntry(macro, s)]; }

const LayoutCase layoutCases[] = {
    {"PosX300GoesHighByteFirst",
     SameTime,
     [](StepTable& t) { step(t, 0, 0).posX = 300; },
     {{0, {0x01, 0x2C}}}},
    {"PosX65535",
     DifferentTime,
     [](StepTable& t) { step(t, 3, 7).posX = 65535; },
     {{macroStepAt(3, 7), {0xFF, 0xFF}}}},
    {"PosYFollowsPosX",
     SameTime,
     [](StepTable& t) { step(t, 0, 1).posY = 0x1234; },
     {{macroStepAt(0, 1) + 2, {0x12, 0x34}}}},
    {"SameTimeSendsFlagsAndTheRatio",
     SameTime,
     [](StepTable& t) {
         // Step 49 of macro 9 starts at 9 * 512 + 49 * 8 = 5000, and its last four bytes at 5004.
         // The speeds are set although this mode does not send them, so sending them by mistake
         // would show.
         StepEntry& e = step(t, 9, 49);
         e.flags = 46;
         e.ratioFlag = 256;  // only its low 8 bits go
         e.ratioHi = 255;
         e.ratioLo = 106;
         e.speedX = 5;
         e.speedY = 6;
     },
     {{macroStepAt(9, 49) + 4, {46, 0x00, 255, 106}}}},
    {"DifferentTimeSendsFlagsTheSpeedsAndFill",
     DifferentTime,
     [](StepTable& t) {
         // The reverse of the case above: the ratio fields are set but must not appear. The eighth
         // byte is 0xFF in this mode even for a zeroed table, so it is listed without actually
         // changing.
         StepEntry& e = step(t, 9, 49);
         e.flags = 7;
         e.speedX = 250;
         e.speedY = 1;
         e.ratioFlag = 255;
         e.ratioHi = 3;
         e.ratioLo = 4;
     },
     {{macroStepAt(9, 49) + 4, {7, 250, 1, 0xFF}}}},
    {"MacroLengthStandsEightTimes",
     SameTime,
     [](StepTable& t) {
         // Two macros are set to show that each length goes to its own area: macro 0 at byte 400,
         // macro 4 at 4 * 512 + 400 = 2448.
         t.macroLength[0] = 1;
         t.macroLength[4] = 50;
     },
     {{macroArea(0) + 400, Bytes(8, 0x01)}, {macroArea(4) + 400, Bytes(8, 50)}}},
    {"OutputLinesOfTheFirstAndLastStep",
     DifferentTime,
     [](StepTable& t) {
         // An output line takes one byte, indexed by the step: step 0 stands at 416 and step 49 at
         // 416 + 49 = 465, the last byte before the fill.
         step(t, 2, 0).outputLine = 1;
         step(t, 2, 49).outputLine = 1;
     },
     {{macroArea(2) + 416, {1}}, {macroArea(2) + 465, {1}}}},
    {"AMacroOfLengthOneStillSendsItsLastStep",
     SameTime,
     [](StepTable& t) {
         // The length is only sent as a value and does not shorten the area: step 49 still goes
         // out in full, with its output line.
         t.macroLength[5] = 1;
         step(t, 5, 49).posX = 300;
         step(t, 5, 49).outputLine = 1;
     },
     {{macroStepAt(5, 49), {0x01, 0x2C}},
      {macroArea(5) + 400, Bytes(8, 0x01)},
      {macroArea(5) + 465, {1}}}},
    {"StoredPositionsOneAndTen",
     SameTime,
     [](StepTable& t) {
         // The initialiser is positional, so it depends on the member order of StepEntry. The
         // tenth value, 3, is the one expected in the flags byte, after the two positions of two
         // bytes each.
         t.entry[positionEntry(0)] = StepEntry{1, 2, 0, 0, 0, 0, 0, 0, 0, 3, {}, {}, {}, {}, {}};
         t.entry[positionEntry(9)].posY = 65535;
     },
     {{positionAt(0), {0x00, 0x01, 0x00, 0x02, 0x03}}, {positionAt(9) + 2, {0xFF, 0xFF}}}},
    {"PositionsGoWithoutOutputLines",
     DifferentTime,
     [](StepTable& t) { t.entry[positionEntry(3)].outputLine = 1; },
     {}},
    {"EntriesAfterThePositionsAreNotSent",
     DifferentTime,
     [](StepTable& t) {
         // Every sent kind of field gets a nonzero value here, and the list of changes is empty,
         // so a loop running past the last position would be caught.
         for (int i = USED_ENTRY_COUNT; i < ENTRY_COUNT; ++i)
             t.entry[i] = StepEntry{300, 300, 9, 9, 255, 9, 9, 1, 9, 77, {}, {}, {}, {}, {}};
     },
     {}},
};

class ImageLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ImageLayout, PutsEachFieldAtItsOffsetAndNowhereElse) {
    const LayoutCase& c = GetParam();
    const auto table = zeroTable();
    const TableImage before = tableImage(*table, c.mode);
    c.edit(*table);
    const TableImage after = tableImage(*table, c.mode);

    // Marks the bytes the pieces account for. The others must equal the first image, so a case
    // with no pieces demands two identical images.
    std::vector<bool> expectedChange(TABLE_IMAGE_SIZE, false);
    for (const Piece& piece : c.changed) {
        EXPECT_EQ(slice(after, piece.offset, int(piece.bytes.size())), piece.bytes)
            << "at " << piece.offset;
        for (size_t i = 0; i < piece.bytes.size(); ++i) expectedChange[piece.offset + i] = true;
    }
    for (int i = 0; i < TABLE_IMAGE_SIZE; ++i) {
        if (!expectedChange[i]) {
            EXPECT_EQ(after[i], before[i]) << "byte " << i << " changed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageLayout, ::testing::ValuesIn(layoutCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Tells fill from data by offset alone. Byte 920 is 408 within macro 1 and so is fill; in the
// position area the ten entries use 80 bytes and everything after them is fill.
bool isFill(int offset) {
    if (offset >= POSITION_AREA_OFFSET) return offset - POSITION_AREA_OFFSET >= 80;
    const int inArea = offset % MACRO_AREA_SIZE;
    return (inArea >= 408 && inArea < 416) || inArea >= 466;
}

TEST(ImageOfTheZeroTable, IsFillExactlyWhereTheLayoutLeavesRoom) {
    const auto table = zeroTable();
    const TableImage same = tableImage(*table, SameTime);
    const TableImage different = tableImage(*table, DifferentTime);
    for (int i = 0; i < TABLE_IMAGE_SIZE; ++i) {
        EXPECT_EQ(same[i], isFill(i) ? 0xFF : 0x00) << "Same time, byte " << i;
        // Different time also ends every entry of a macro step or position with the fill.
        const bool entryEnd =
            i % TABLE_ENTRY_SIZE == 7 &&
            (i >= POSITION_AREA_OFFSET ? i < positionAt(10) : i % MACRO_AREA_SIZE < 400);
        // The limit of 400 matters: byte 399 ends step 49 and is fill in this mode, while byte 407
        // also ends a group of eight but holds a macro length.
        EXPECT_EQ(different[i], isFill(i) || entryEnd ? 0xFF : 0x00)
            << "Different time, byte " << i;
    }
}

struct ChecksumCase {
    const char* name;
    MotionMode mode;
    std::function<void(StepTable&)> edit;
    uint8_t sum;
};

void PrintTo(const ChecksumCase& c, std::ostream* out) { *out << c.name; }

// The zero table sums its fill alone: 10 * 54 + 176 = 716 bytes of 0xFF, which is 52 modulo 256.
// Different time adds one such byte for each of the 510 entries, and 716 + 510 = 1226 of them give
// 54.
const ChecksumCase checksumCases[] = {
    {"ZeroTableSameTime", SameTime, [](StepTable&) {}, 52},
    {"ZeroTableDifferentTime", DifferentTime, [](StepTable&) {}, 54},
    // 52 + 0x01 + 0x2C
    {"OneDistanceAddsItsBytes", SameTime, [](StepTable& t) { step(t, 1, 1).posX = 300; }, 97},
    // 52 + 8 * 204 = 1684, which wraps to 148
    {"TheSumWraps", SameTime, [](StepTable& t) { t.macroLength[7] = 204; }, 148},
};

class Checksum : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(Checksum, IsTheEightBitSumOfTheImage) {
    const ChecksumCase& c = GetParam();
    const auto table = zeroTable();
    c.edit(*table);
    EXPECT_EQ(tableChecksum(tableImage(*table, c.mode)), c.sum);
}

INSTANTIATE_TEST_SUITE_P(Cases, Checksum, ::testing::ValuesIn(checksumCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Entry e of a macro area, as its first byte distinguishes it.
void markEveryStep(StepTable& t) {
    for (int i = 0; i < USED_ENTRY_COUNT; ++i) {
        // The mark sits in the high byte, which is sent first, and runs from 1 to 50. Output lines
        // run from 0x80 to 0xB1, so neither can be mistaken for the other or for the 0xFF fill.
        t.entry[i].posX = (i % 50 + 1) << 8;
        t.entry[i].outputLine = uint16_t(0x80 + i % 50);
    }
    for (int m = 0; m < MACRO_COUNT; ++m) t.macroLength[m] = int16_t(m + 1);
}

Bytes block(const TableImage& image, int index) {
    return slice(image, index * TABLE_BLOCK_SIZE, TABLE_BLOCK_SIZE);
}

// The range excludes its end: from 32 to 50 gives 18 bytes, for steps 32 to 49.
Bytes outputLines(int from, int to) {
    Bytes lines;
    for (int s = from; s < to; ++s) lines.push_back(uint8_t(0x80 + s));
    return lines;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(BlockCut, SixteenBlocksPerMacroAndEightForThePositions) {
    const auto table = zeroTable();
    markEveryStep(*table);
    const TableImage image = tableImage(*table, SameTime);
    ASSERT_EQ(TABLE_BLOCK_COUNT, 168);
    for (int m = 0; m < MACRO_COUNT; ++m) {
        const int first = m * 16;
        for (int k = 0; k < 12; ++k) {
            const Bytes b = block(image, first + k);
            // Four entries fit a block, so twelve blocks carry steps 0 to 47. The last mark, in
            // block 11, is 4 * 11 + 3 + 1 = 48.
            for (int e = 0; e < 4; ++e)
                EXPECT_EQ(b[e * 8], 4 * k + e + 1) << "macro " << m << " block " << k;
        }
        const Bytes b12 = block(image, first + 12);
        EXPECT_EQ(b12[0], 49);  // steps 48 and 49
        EXPECT_EQ(b12[8], 50);
        // Starts at byte 400 of the macro area, right after the last two steps: eight copies of
        // the length, then eight bytes of fill complete the block.
        EXPECT_EQ(slice(image, (first + 12) * 32 + 16, 16),
                  concat({Bytes(8, uint8_t(m + 1)), Bytes(8, 0xFF)}));
        EXPECT_EQ(block(image, first + 13), outputLines(0, 32));
        EXPECT_EQ(block(image, first + 14), concat({outputLines(32, 50), Bytes(14, 0xFF)}));
        EXPECT_EQ(block(image, first + 15), Bytes(32, 0xFF));
    }
    const int positions = MACRO_COUNT * 16;
    for (int k = 0; k < 2; ++k) {
        const Bytes b = block(image, positions + k);
        // Positions begin at entry 500, a multiple of 50, so their marks start again at 1.
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(b[p * 8], (4 * k + p) % 50 + 1) << "position block " << k;
    }
    const Bytes b2 = block(image, positions + 2);
    EXPECT_EQ(b2[0], 9);  // positions 9 and 10 are entries 508 and 509
    EXPECT_EQ(b2[8], 10);
    EXPECT_EQ(Bytes(b2.begin() + 16, b2.end()), Bytes(16, 0xFF));
    for (int k = 3; k < 8; ++k) EXPECT_EQ(block(image, positions + k), Bytes(32, 0xFF));
}

TEST(ImageOfTheStartUpTable, EveryEntryIsSevenFlagsAndEveryLengthOne) {
    Project project;
    fillProgramDefaults(project);
    const TableImage image = tableImage(project.stepTable, SameTime);
    // Same time sends the ratio fields after the flags, and they are 0 in the default table.
    // Different time sends the two speeds there, which are 1, followed by the fill byte.
    EXPECT_EQ(slice(image, macroStepAt(6, 20), 8), (Bytes{0, 0, 0, 0, 7, 0, 0, 0}));
    EXPECT_EQ(slice(image, macroArea(6) + 400, 8), Bytes(8, 0x01));
    EXPECT_EQ(slice(tableImage(project.stepTable, DifferentTime), positionAt(4), 8),
              (Bytes{0, 0, 0, 0, 7, 1, 1, 0xFF}));
}

}  // namespace
