// What a loaded project sends: for every file the loader takes, the download image decodes
// to exactly the values the editors show for it; a file with one value they would refuse is
// not taken.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/decimal.h"
#include "data/file_state.h"
#include "data/program_defaults.h"
#include "data/project_text.h"
#include "data/value_ranges.h"
#include "serial/table_image.h"

namespace {

struct FileField {
    ValueRange range;
    size_t width;
    std::string token;
};

// A number of the range, written as a file from outside may, where the field is wide
// enough: a plus sign, leading zeros.
std::string tokenWithin(const FileField& field, std::mt19937& random) {
    const int32_t value =
        std::uniform_int_distribution<int32_t>(field.range.low, field.range.high)(random);
    const std::string plain = std::to_string(value);
    const std::string digits = std::to_string(std::abs(value));
    const std::string odd[] = {value < 0 ? plain : "+" + digits, (value < 0 ? "-0" : "0") + digits,
                               plain};
    const std::string& token = odd[std::uniform_int_distribution<int>(0, 2)(random)];
    return token.size() <= field.width ? token : plain;
}

// Just past either end, or far past: what the controller's bytes could not carry whole.
std::string tokenOutside(const ValueRange& range, std::mt19937& random) {
    const int32_t past[] = {range.low - 1, range.high + 1, range.high + range.high / 2 + 15};
    const int32_t value = past[std::uniform_int_distribution<int>(0, 2)(random)];
    return std::to_string(value);
}

// The fields of a whole file, in its order, every one within the editors' ranges.
std::vector<FileField> acceptableFields(MotionMode mode, std::mt19937& random) {
    std::vector<FileField> fields;
    for (int i = 0; i < USED_ENTRY_COUNT; ++i) {
        const ValueRange distance = i < FIRST_POSITION_ENTRY ? DISTANCE_RANGE : POSITION_RANGE;
        fields.push_back({distance, POS_TEXT_SIZE - 1, {}});
        if (mode == DifferentTime) fields.push_back({SPEED_RANGE, SPEED_TEXT_SIZE - 1, {}});
        fields.push_back({distance, POS_TEXT_SIZE - 1, {}});
        if (mode == DifferentTime) fields.push_back({SPEED_RANGE, SPEED_TEXT_SIZE - 1, {}});
        fields.push_back({DELAY_RANGE, DELAY_TEXT_SIZE - 1, {}});
        fields.push_back({OUTPUT_RANGE, 3, {}});
    }
    for (int m = 0; m < MACRO_COUNT; ++m) fields.push_back({MACRO_LENGTH_RANGE, 3, {}});
    for (FileField& field : fields) field.token = tokenWithin(field, random);
    return fields;
}

std::string fileText(MotionMode mode, const std::vector<FileField>& fields) {
    std::string text = mode == DifferentTime ? DIFFERENT_TIME_MAGIC : SAME_TIME_MAGIC;
    for (const FileField& field : fields) text += " " + field.token;
    return text + "\n";
}

int shown(const char* mirror) { return parseDecimal32(mirror); }

int highLow(const TableImage& image, int at) { return image[at] * 256 + image[at + 1]; }

// Each entry's bytes against what the step and position dialogs show of it.
void expectImageShowsTheTable(const StepTable& table, const TableImage& image, MotionMode mode) {
    for (int i = 0; i < USED_ENTRY_COUNT; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const StepEntry& e = table.entry[i];
        const bool position = i >= FIRST_POSITION_ENTRY;
        const int macro = i / MACRO_STEP_COUNT, step = i % MACRO_STEP_COUNT;
        const int at = position
                           ? POSITION_AREA_OFFSET + (i - FIRST_POSITION_ENTRY) * TABLE_ENTRY_SIZE
                           : macro * MACRO_AREA_SIZE + step * TABLE_ENTRY_SIZE;
        const int x = shown(e.posXText), y = shown(e.posYText);
        EXPECT_EQ(highLow(image, at), std::abs(x));
        EXPECT_EQ(highLow(image, at + 2), std::abs(y));
        const uint8_t flags = image[at + 4];
        EXPECT_EQ((flags & FLAG_X_NOT_NEGATIVE) != 0, x >= 0);
        EXPECT_EQ((flags & FLAG_Y_NOT_NEGATIVE) != 0, y >= 0);
        EXPECT_EQ(flags >> FLAGS_DELAY_SHIFT, shown(e.delayText));
        if (mode == DifferentTime) {
            EXPECT_EQ(image[at + 5], shown(e.speedXText));
            EXPECT_EQ(image[at + 6], shown(e.speedYText));
        }
        if (!position) {
            // The step dialog's check box shows bit 0.
            EXPECT_EQ(image[macro * MACRO_AREA_SIZE + OUTPUT_LINE_OFFSET + step], e.outputLine & 1);
        }
    }
    for (int m = 0; m < MACRO_COUNT; ++m)
        EXPECT_EQ(image[m * MACRO_AREA_SIZE + MACRO_LENGTH_OFFSET], table.macroLength[m]);
}

class LoadedImage : public ::testing::TestWithParam<MotionMode> {};

TEST_P(LoadedImage, OfEveryFileTakenShowsWhatTheEditorsShow) {
    const MotionMode mode = GetParam();
    Project project;
    std::mt19937 random(mode == SameTime ? 1101 : 2202);
    constexpr int FILES = 60;
    for (int file = 0; file < FILES; ++file) {
        SCOPED_TRACE("file " + std::to_string(file));
        std::vector<FileField> fields = acceptableFields(mode, random);
        // Every other file has one field the editors would refuse.
        const bool spoiled = file % 2 == 1;
        if (spoiled) {
            FileField& field =
                fields[std::uniform_int_distribution<size_t>(0, fields.size() - 1)(random)];
            field.token = tokenOutside(field.range, random);
        }
        fillProgramDefaults(project);
        const FileOutcome outcome =
            readProjectText(project.stepTable, fileText(mode, fields), mode);
        EXPECT_EQ(outcome.ok(), !spoiled) << outcome.detail;
        if (outcome.ok())
            expectImageShowsTheTable(project.stepTable, tableImage(project.stepTable, mode), mode);
    }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, LoadedImage, ::testing::Values(SameTime, DifferentTime),
                         [](const ::testing::TestParamInfo<MotionMode>& test) {
                             return test.param == SameTime ? "SameTime" : "DifferentTime";
                         });

}  // namespace
