// The compiled form of both compilers' int widths, and files that lie about themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/help/help_compiled_form.h"
#include "app/help/help_file_reader.h"
#include "tests/help/compiled_help_writer.h"
#include "tests/help/topic_printer.h"

namespace {

const std::string NO_HELP = "\n No help available in this context.";

HelpTopic contents() {
    HelpTopic topic;
    topic.paragraphs = {{"\nSee the ports topic or the files. ", true},
                        {"\n A table line\n", false}};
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
        return writer.finish({first, -1, -1, -1, -1, second, 0, first, -1, -1});
    }
};

TEST_P(BothIntWidths, ReadsEveryTopicOfTheIndex) {
    const HelpFile file = readCompiledHelp(bytes());
    EXPECT_EQ(file.topic(0).paragraphs, contents().paragraphs);
    EXPECT_EQ(file.topic(0).crossRefs, contents().crossRefs);
    EXPECT_EQ(file.topic(5).paragraphs, ports().paragraphs);
    EXPECT_EQ(file.topic(5).crossRefs, ports().crossRefs);
    EXPECT_EQ(&file.topic(7), &file.topic(0)) << "one topic for two contexts is read once";
    EXPECT_EQ(file.topics.size(), 2u);
}

TEST_P(BothIntWidths, ContextsWithoutATopicGiveNoHelp) {
    const HelpFile file = readCompiledHelp(bytes());
    for (const int context : {-1, 1, 4, 6, 9, 10, 16379, 100000})
        EXPECT_EQ(onlyText(file.topic(context)), NO_HELP) << "context " << context;
}

TEST_P(BothIntWidths, NoCutOfTheFileReadsOutsideIt) {
    // Every shorter file is a truncated one; the sanitizers watch the reads.
    const std::string whole = bytes();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::string cut = whole.substr(0, size);
        const HelpFile file = parseHelpFile(cut);
        for (const int context : {0, 5, 7})
            EXPECT_EQ(onlyText(file.topic(context)), NO_HELP)
                << "cut at " << size << ", context " << context;
    }
}

TEST_P(BothIntWidths, NegativeLinkTargetsSurvive) {
    CompiledHelpWriter writer(GetParam());
    HelpTopic topic = ports();
    topic.crossRefs[0].target = -1;
    const int32_t at = writer.addTopic(topic);
    EXPECT_EQ(readCompiledHelp(writer.finish({at})).topic(0).crossRefs, topic.crossRefs);
}

INSTANTIATE_TEST_SUITE_P(CompiledForm, BothIntWidths, testing::Values(2, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param * 8) + "BitCompiler";
                         });

// ---- damaged files -----------------------------------------------------------------------

// A file of one topic, context 0, written by a 32-bit compiler, with one field overwritten.
struct Damage {
    const char* name;
    std::size_t at;  // from the start of the topic object; 0x7FFFFFFF: the index position
    std::string bytes;
    bool topicSurvives;
};

void PrintTo(const Damage& c, std::ostream* out) { *out << c.name; }

class DamagedFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, GivesNoHelpRatherThanGuessing) {
    CompiledHelpWriter writer(4);
    const int32_t at = writer.addTopic(ports());
    std::string file = writer.finish({at});
    const Damage& damage = GetParam();
    const std::size_t where = damage.at == 0x7FFFFFFF ? 8 : std::size_t(at) + damage.at;
    file.replace(where, damage.bytes.size(), damage.bytes);

    const HelpFile help = readCompiledHelp(file);
    if (damage.topicSurvives)
        EXPECT_EQ(help.topic(0).paragraphs, ports().paragraphs);
    else
        EXPECT_EQ(onlyText(help.topic(0)), NO_HELP);
}

// The topic object: 0x02 '[' 10 "THelpTopic" (13 bytes), paragraph count (13), size (17),
// wrap (19), 26 bytes of text (23), link count (49), target (53), offset (57), length (61), ']'
// (62).
INSTANTIATE_TEST_SUITE_P(
    CompiledForm, DamagedFile,
    testing::Values(
        Damage{"Intact", 0, "\x02", true}, Damage{"ObjectMarker", 0, "\x01", false},
        Damage{"OpeningBracket", 1, "(", false}, Damage{"ClassNameLength", 2, "\x09", false},
        Damage{"ClassName", 3, "TFileTopic", false},
        Damage{"LyingParagraphCount", 13, std::string("\xFF\xFF\xFF\x0F", 4), false},
        Damage{"NegativeParagraphCount", 13, std::string("\xFF\xFF\xFF\xFF", 4), false},
        Damage{"ParagraphSizeBeyondTheFile", 17, std::string("\xF0\xFF", 2), false},
        Damage{"WrapFlagNeitherZeroNorOne", 19, std::string("\x02\x00", 2), false},
        Damage{"LyingLinkCount", 49, std::string("\x00\x00\x00\x40", 4), false},
        Damage{"ClosingBracket", 62, ")", false},
        Damage{"IndexPositionBeyondTheFile", 0x7FFFFFFF, std::string("\x00\x00\x00\x01", 4), false},
        Damage{"IndexPositionNegative", 0x7FFFFFFF, std::string("\xFE\xFF\xFF\xFF", 4), false},
        Damage{"IndexPositionOnATopic", 0x7FFFFFFF, std::string("\x0C\x00\x00\x00", 4), false}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST(CompiledForm, LyingIndexCountGivesNoHelp) {
    CompiledHelpWriter writer(4);
    const int32_t at = writer.addTopic(ports());
    std::string file = writer.finish({at});
    file[file.size() - 1 - 4 - 2] = '\x7F';  // the count, before one entry and ']'
    EXPECT_EQ(onlyText(readCompiledHelp(file).topic(0)), NO_HELP);
}

TEST(CompiledForm, IndexEntryPointingOutsideTheFileGivesNoHelpForThatContextOnly) {
    CompiledHelpWriter writer(4);
    const int32_t at = writer.addTopic(ports());
    const HelpFile file = readCompiledHelp(writer.finish({at, 0x7FFFFFF0, 13}));
    EXPECT_EQ(file.topic(0).paragraphs, ports().paragraphs);
    EXPECT_EQ(onlyText(file.topic(1)), NO_HELP);
    EXPECT_EQ(onlyText(file.topic(2)), NO_HELP) << "a position inside a topic is no topic";
}

TEST(CompiledForm, LinksOutsideTheTextAreLeftOut) {
    HelpTopic topic = ports();  // 26 bytes of text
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
    file[3] = 'G';
    EXPECT_EQ(onlyText(parseHelpFile(file).topic(0)), NO_HELP);
    EXPECT_EQ(onlyText(readCompiledHelp(file).topic(0)), NO_HELP);
}

TEST(CompiledForm, FileOfOnlyAnIndexHasNoTopics) {
    CompiledHelpWriter writer(2);
    const HelpFile file = readCompiledHelp(writer.finish({-1, -1}));
    EXPECT_TRUE(file.topics.empty());
    EXPECT_EQ(onlyText(file.topic(0)), NO_HELP);
}

}  // namespace
