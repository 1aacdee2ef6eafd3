// The compiled form of both compilers' int widths, and files that lie about themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "help/help_compiled_form.h"
#include "help/help_file_reader.h"
#include "tests/help/compiled_help_writer.h"
#include "tests/help/topic_printer.h"

namespace {

// Returned for a context that has no topic. It is not stored among the file's topics, so it does
// not count in topics.size().
const std::string NO_HELP = "\n No help available in this context.";
const std::string DAMAGED = "\n The help file is damaged: ";

// The damage message with the problem it names, or the text when it is something else.
std::string problemOf(const HelpTopic& topic) {
    const std::string& text = topic.paragraphs.at(0).text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    return text.rfind(DAMAGED, 0) == 0 ? text.substr(DAMAGED.size()) : "not damaged: " + text;
}

HelpTopic contents() {
    HelpTopic topic;
    topic.paragraphs = {{"\nSee the ports topic or the files. ", true},
                        {"\n A table line\n", false}};
    // Target context, offset, length. Offsets count from 1 and include the leading newline: the
    // "p" of "ports" is at index 9, so its offset is 10.
    topic.crossRefs = {{5, 10, 5}, {7, 29, 5}};  // "ports" and "files"
    return topic;
}

HelpTopic ports() {
    HelpTopic topic;
    topic.paragraphs = {{"Ports. Back to the start. ", true}};
    topic.crossRefs = {{0, 20, 5}};  // "start"
    return topic;
}

const std::string& onlyText(const HelpTopic& topic) { return topic.paragraphs.at(0).text; }

// The same file as both compilers write it.
class BothIntWidths : public testing::TestWithParam<int> {
protected:
    // contexts 0 (contents), 5 (ports), 7 (contents again); 1-4 none, 6 written as 0
    std::string bytes() const {
        CompiledHelpWriter writer(GetParam());
        const int32_t first = writer.addTopic(contents());
        const int32_t second = writer.addTopic(ports());
        // Both addresses of context 0 and 7 are the same. The 0 for context 6 points into the
        // header, where no topic can start, and must read as no topic just like -1.
        return writer.finish({first, -1, -1, -1, -1, second, 0, first, -1, -1});
    }
};

TEST_P(BothIntWidths, ReadsEveryTopicOfTheIndex) {
    const HelpFile file = readCompiledHelp(bytes());
    EXPECT_EQ(file.topic(0).paragraphs, contents().paragraphs);
    EXPECT_EQ(file.topic(0).crossRefs, contents().crossRefs);
    EXPECT_EQ(file.topic(5).paragraphs, ports().paragraphs);
    EXPECT_EQ(file.topic(5).crossRefs, ports().crossRefs);
    // Comparing addresses shows that the two contexts share one stored topic; equal contents would
    // not prove it.
    EXPECT_EQ(&file.topic(7), &file.topic(0)) << "one topic for two contexts is read once";
    EXPECT_EQ(file.topics.size(), 2u);
}

TEST_P(BothIntWidths, ContextsWithoutATopicGiveNoHelp) {
    const HelpFile file = readCompiledHelp(bytes());
    // Covers both sides of the ten-entry index: -1 lies before it, 9 is its last entry and 10 the
    // first context past it. Contexts 1, 4 and 9 hold -1, and 6 holds 0.
    for (const int context : {-1, 1, 4, 6, 9, 10, 16379, 100000})
        EXPECT_EQ(onlyText(file.topic(context)), NO_HELP) << "context " << context;
}

TEST_P(BothIntWidths, EveryCutOfTheFileSaysItIsDamaged) {
    // Every shorter file is a truncated one; the sanitizers watch the reads. Without its
    // magic it is no compiled file at all.
    const std::string whole = bytes();
    // The loop stops one byte short of the whole file. Even that last cut removes the index's
    // closing bracket, and since the index is needed for every lookup, all three contexts must
    // report damage.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // Goes through parseHelpFile, which decides by the magic which form it has; below four
        // bytes the magic is incomplete, so the answer is no help rather than damage.
        const HelpFile file = parseHelpFile(whole.substr(0, size));
        for (const int context : {0, 5, 7}) {
            if (size < 4)
                EXPECT_EQ(onlyText(file.topic(context)), NO_HELP) << "cut at " << size;
            else
                EXPECT_EQ(onlyText(file.topic(context)).rfind(DAMAGED, 0), 0u)
                    << "cut at " << size << ", context " << context;
        }
    }
}

TEST_P(BothIntWidths, NegativeLinkTargetsSurvive) {
    CompiledHelpWriter writer(GetParam());
    HelpTopic topic = ports();
    // With a two-byte int, -1 is stored as FF FF and must be sign-extended on reading; taken as
    // unsigned it would come back as 65535.
    topic.crossRefs[0].target = -1;
    const int32_t at = writer.addTopic(topic);
    EXPECT_EQ(readCompiledHelp(writer.finish({at})).topic(0).crossRefs, topic.crossRefs);
}

INSTANTIATE_TEST_SUITE_P(CompiledForm, BothIntWidths, testing::Values(2, 4),
                         [](const testing::TestParamInfo<int>& test) {
                             // Gives the names 16BitCompiler and 32BitCompiler, as the parameter
                             // is a width in bytes.
                             return std::to_string(test.param * 8) + "BitCompiler";
                         });

// ---- damaged files -----------------------------------------------------------------------

// A file of one topic, context 0, written by a 32-bit compiler, with one field overwritten.
struct Damage {
    const char* name;
    // The index position is in the file header, not in the topic, so it needs a marker value
    // instead of an offset.
    std::size_t at;  // from the start of the topic object; 0x7FFFFFFF: the index position
    // Replaces as many bytes as it holds, so the file keeps its length and the other fields keep
    // their places. Values with zero bytes need an explicit length, or the string would stop at
    // the first zero.
    std::string bytes;
    std::string problem;  // empty: the topic survives
};

// GoogleTest calls this to print the parameter, so a failure shows the case's name instead of its
// raw bytes.
void PrintTo(const Damage& c, std::ostream* out) { *out << c.name; }

class DamagedFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, SaysWhatIsDamagedRatherThanGuessing) {
    CompiledHelpWriter writer(4);
    const int32_t at = writer.addTopic(ports());
    std::string file = writer.finish({at});
    const Damage& damage = GetParam();
    // Byte 8 of the header holds the index position. Other offsets are added to the topic's start,
    // which is 12 here, so the paragraph count at 13 is at file offset 25.
    const std::size_t where = damage.at == 0x7FFFFFFF ? 8 : std::size_t(at) + damage.at;
    file.replace(where, damage.bytes.size(), damage.bytes);

    const HelpFile help = readCompiledHelp(file);
    if (damage.problem.empty()) {
        // The "Intact" case writes the marker 0x02 over itself. It shows that the overwriting
        // alone does no damage, so the other cases fail for the reason they name.
        EXPECT_EQ(help.topic(0).paragraphs, ports().paragraphs);
    } else {
        EXPECT_EQ(problemOf(help.topic(0)), damage.problem);
        // The message must keep its own line layout, so its paragraph is not to be wrapped.
        EXPECT_FALSE(help.topic(0).paragraphs.at(0).wrap);
    }
}

const std::string CUT = "the topic of help context 0 is cut short or damaged.";

// The topic object: 0x02 '[' 10 "THelpTopic" (13 bytes), paragraph count (13), size (17),
// wrap (19), 26 bytes of text (23), link count (49), target (53), offset (57), length (61), ']'
// (62).
INSTANTIATE_TEST_SUITE_P(
    CompiledForm, DamagedFile,
    testing::Values(Damage{"Intact", 0, "\x02", ""}, Damage{"ObjectMarker", 0, "\x01", CUT},
                    Damage{"OpeningBracket", 1, "(", CUT},
                    Damage{"ClassNameLength", 2, "\x09", CUT},
                    Damage{"ClassName", 3, "TFileTopic", CUT},
                    Damage{"LyingParagraphCount", 13, std::string("\xFF\xFF\xFF\x0F", 4), CUT},
                    Damage{"NegativeParagraphCount", 13, std::string("\xFF\xFF\xFF\xFF", 4), CUT},
                    Damage{"ParagraphSizeBeyondTheFile", 17, std::string("\xF0\xFF", 2), CUT},
                    Damage{"WrapFlagNeitherZeroNorOne", 19, std::string("\x02\x00", 2), CUT},
                    Damage{"LyingLinkCount", 49, std::string("\x00\x00\x00\x40", 4), CUT},
                    Damage{"ClosingBracket", 62, ")", CUT},
                    Damage{"IndexPositionBeyondTheFile", 0x7FFFFFFF,
                           std::string("\x00\x00\x00\x01", 4),
                           "the index position lies outside the file."},
                    Damage{"IndexPositionNegative", 0x7FFFFFFF, std::string("\xFE\xFF\xFF\xFF", 4),
                           "the index position lies outside the file."},
                    Damage{"IndexPositionOnATopic", 0x7FFFFFFF, std::string("\x0C\x00\x00\x00", 4),
                           "no index stands where the header says."}),
    [](const testing::TestParamInfo<Damage>& test) { return test.param.name; });

TEST(CompiledForm, LyingIndexCountMakesEveryLookupSaySo) {
    CompiledHelpWriter writer(4);
    const int32_t at = writer.addTopic(ports());
    std::string file = writer.finish({at});
    // This is the low byte of the two-byte count, raising it from 1 to 127 while four bytes of
    // entries follow. Even context 0, whose own entry is intact, must report the damage, because
    // the index as a whole cannot be relied on.
    file[file.size() - 1 - 4 - 2] = '\x7F';  // the count, before one entry and ']'
    const HelpFile help = readCompiledHelp(file);
    for (const int context : {0, 1, 100})
        EXPECT_EQ(problemOf(help.topic(context)), "the index is cut short.") << context;
}

TEST(CompiledForm, BadIndexEntriesAreDamageForTheirContextsOnly) {
    CompiledHelpWriter writer(4);
    const int32_t at = writer.addTopic(ports());
    const int32_t second = writer.addTopic(contents());
    // Entry 1 points far beyond the file and entry 2 at the paragraph count inside the first
    // topic. Entry 2 has the lower position, so its problem comes first and is the one both
    // contexts report.
    const HelpFile file = readCompiledHelp(writer.finish({at, 0x7FFFFFF0, at + 13, second, -1}));
    EXPECT_EQ(file.topic(0).paragraphs, ports().paragraphs);
    EXPECT_EQ(file.topic(3).paragraphs, contents().paragraphs);
    EXPECT_EQ(problemOf(file.topic(1)), "the topic of help context 2 overlaps another.")
        << "the first problem in the file's order names its context";
    EXPECT_EQ(problemOf(file.topic(2)), "the topic of help context 2 overlaps another.");
    EXPECT_EQ(onlyText(file.topic(4)), NO_HELP);
    // Two sound topics and the shared damage message make three; the -1 entry adds none.
    EXPECT_EQ(file.topics.size(), 3u) << "one damage message serves every damaged context";
}

TEST(CompiledForm, TopicRunningIntoTheIndexIsDamaged) {
    // The header names an index that lies inside the text of the topic it lists.
    const std::string innerIndex = std::string("\x02[\x0aTHelpIndex\x01\x00\x0c\x00\x00\x00]", 20);
    HelpTopic topic;
    topic.paragraphs = {{innerIndex, false}};
    CompiledHelpWriter writer(4);
    const int32_t at = writer.addTopic(topic);
    std::string file = writer.finish({at});
    file.replace(8, 4, std::string("\x23\x00\x00\x00", 4));  // 12 + 13 + 4 + 2 + 4
    EXPECT_EQ(problemOf(readCompiledHelp(file).topic(0)),
              "the topic of help context 0 runs into the index.");
}

TEST(CompiledForm, LinksOutsideTheTextAreLeftOut) {
    HelpTopic topic = ports();  // 26 bytes of text
    // Offsets count from 1, so 22 with length 5 ends exactly at byte 26 and stays, while 23 would
    // end at 27. Offset 0 lies before the text and length 0 marks nothing. The one-byte link on
    // byte 26 is the last that fits.
    topic.crossRefs = {{1, 22, 5}, {2, 23, 5}, {3, 0, 3}, {4, 5, 0}, {5, 26, 1}};
    CompiledHelpWriter writer(4);
    const int32_t at = writer.addTopic(topic);
    EXPECT_EQ(readCompiledHelp(writer.finish({at})).topic(0).crossRefs,
              (std::vector<CrossRef>{{1, 22, 5}, {5, 26, 1}}));
}

TEST(CompiledForm, WrongMagicIsNotTheCompiledForm) {
    CompiledHelpWriter writer(4);
    const int32_t at = writer.addTopic(ports());
    std::string file = writer.finish({at});
    // One wrong letter of the magic is enough. Both entry points must then give no help, not a
    // damage message, although the rest of the file is sound.
    file[3] = 'G';
    EXPECT_EQ(onlyText(parseHelpFile(file).topic(0)), NO_HELP);
    EXPECT_EQ(onlyText(readCompiledHelp(file).topic(0)), NO_HELP);
}

TEST(CompiledForm, FileOfOnlyAnIndexHasNoTopics) {
    CompiledHelpWriter writer(2);
    const HelpFile file = readCompiledHelp(writer.finish({-1, -1}));
    // An index of nothing but -1 is a valid file, not a damaged one.
    EXPECT_TRUE(file.topics.empty());
    EXPECT_EQ(onlyText(file.topic(0)), NO_HELP);
}

}  // namespace
