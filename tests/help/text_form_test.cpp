// The text form: topics and their numbering, paragraphs, references, and the files the
// help compiler would refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_text_form.h"
#include "tests/help/topic_printer.h"

namespace {

// Feeds small sources to readTextHelp and checks the HelpFile that comes back. Four tables cover
// how names get context numbers, how lines become paragraphs, how references in braces become text
// with a CrossRef, and which errors refuse the file. In a good file the index leads from a context
// to a position in topics, and unknown contexts lead to the fallback. In a refused file topics and
// index are empty, so each lookup gives the fallback, which then explains the error.
const std::string L = std::string(1, LINK_SPACE);

// ---- numbering ---------------------------------------------------------------------------

struct Numbering {
    const char* name;
    std::string source;
    // Listed by rising context, the order in which the index is walked, and not in the order of
    // the source.
    std::vector<std::pair<int, int>> contextToTopic;  // every context the file defines
};

void PrintTo(const Numbering& c, std::ostream* out) { *out << c.name; }

class TopicNumbering : public testing::TestWithParam<Numbering> {};

TEST_P(TopicNumbering, GivesEachNameItsContext) {
    const HelpFile file = readTextHelp(GetParam().source);
    ASSERT_EQ(file.fallback.paragraphs.size(), 1u);
    EXPECT_EQ(file.fallback.paragraphs[0].text, "\n No help available in this context.");
    std::vector<std::pair<int, int>> found;
    for (const auto& [context, topic] : file.index) found.emplace_back(context, int(topic));
    EXPECT_EQ(found, GetParam().contextToTopic);
    // These are the target of a link that leads nowhere, the number just below the first one given
    // out unasked, and the one just above the highest allowed. The addresses are compared, so
    // topic() must return the fallback itself and not a copy.
    for (const int unknown : {-1, 2, 16380})
        EXPECT_EQ(&file.topic(unknown), &file.fallback) << unknown;
}

// Names without a number count on from the one before, starting at 3. In ".topic A=10, B", then
// C=7, then D, the names A and B get 10 and 11 for the same topic 0, C gets 7, and D goes on from
// there with 8.
INSTANTIATE_TEST_SUITE_P(
    TextForm, TopicNumbering,
    testing::Values(
        Numbering{"FirstUnnumberedIsThree", ".topic A\nx\n", {{3, 0}}},
        Numbering{"CountsOnAcrossNamesAndTopics",
                  ".topic A, B\nx\n.topic C\ny\n",
                  {{3, 0}, {4, 0}, {5, 1}}},
        Numbering{"NumberResetsTheCounter",
                  ".topic A=10, B\nx\n.topic C=7\n.topic D\n",
                  {{7, 1}, {8, 2}, {10, 0}, {11, 0}}},
        Numbering{"ZeroOnlyWhenGiven", ".topic Contents=0\nx\n.topic Next\ny\n", {{0, 0}, {1, 1}}},
        Numbering{"CommandWordInAnyCase", ".TOPIC A\nx\n.Topic B\ny\n", {{3, 0}, {4, 1}}},
        Numbering{
            "BlanksBetweenTheDotAndTheWord", ". topic A\nx\n.\t topic B\ny\n", {{3, 0}, {4, 1}}},
        Numbering{"BlanksAroundSigns",
                  ".topic  A = 20 ,B\t,  C=16379\nx\n",
                  {{20, 0}, {21, 0}, {16379, 0}}},
        Numbering{"TextBeforeTheFirstTopicBelongsToNone", "stray words\n\n.topic A\nx\n", {{3, 0}}},
        Numbering{"NoTopicAtAll", "just some text\nand more\n", {}}),
    [](const testing::TestParamInfo<Numbering>& test) { return test.param.name; });

TEST(TextForm, NamesAreCaseSensitive) {
    const HelpFile file =
        readTextHelp(".topic Ports\nx\n.topic ports\ny\n.topic Z\n{a:ports} {b:PORTS}\n");
    ASSERT_EQ(file.topics.size(), 3u);
    ASSERT_EQ(file.topics[2].crossRefs.size(), 2u);
    // Ports, ports and Z are numbered 3, 4 and 5, so the link must lead to the second. PORTS
    // matches none of them and gets -1.
    EXPECT_EQ(file.topics[2].crossRefs[0].target, 4);
    EXPECT_EQ(file.topics[2].crossRefs[1].target, -1);
}

// ---- paragraphs --------------------------------------------------------------------------

struct Paragraphs {
    const char* name;
    std::string body;  // what follows ".topic A"
    std::vector<HelpParagraph> expected;
};

void PrintTo(const Paragraphs& c, std::ostream* out) { *out << c.name; }

class TopicParagraphs : public testing::TestWithParam<Paragraphs> {};

TEST_P(TopicParagraphs, FollowTheCompilersRules) {
    // Topic B closes the body of A. It also shows that reading goes on at the next .topic after a
    // Ctrl-Z has ended topic A, since two topics are required.
    const HelpFile file = readTextHelp(".topic A\n" + GetParam().body + ".topic B\nnext\n");
    ASSERT_EQ(file.topics.size(), 2u) << file.fallback.paragraphs[0].text;
    EXPECT_EQ(file.topics[0].paragraphs, GetParam().expected);
}

// A first line that starts with a space makes the paragraph unwrapped and its line ends stay
// newlines; otherwise, a tab included, each line end becomes a blank. Empty lines go to the front
// of the paragraph after them: "one", two empty lines and " two" give "one " and "\n\n two\n".
// With no text after them they are dropped. Of a line of 300 bytes the first 255 are kept. Ctrl-Z
// ends the topic only at the start of a line.
INSTANTIATE_TEST_SUITE_P(
    TextForm, TopicParagraphs,
    testing::Values(
        Paragraphs{"WrappedLinesRunTogether", "one\ntwo\n", {{"one two ", true}}},
        Paragraphs{"UnwrappedLinesKeepTheirEnds", " one\n two\n", {{" one\n two\n", false}}},
        Paragraphs{
            "EmptyLineStartsTheNextParagraph", "one\n\ntwo\n", {{"one ", true}, {"\ntwo ", true}}},
        Paragraphs{"EachEmptyLineIsOneNewline",
                   "one\n\n\n two\n",
                   {{"one ", true}, {"\n\n two\n", false}}},
        Paragraphs{"ChangeOfKindEndsAParagraph",
                   "one\n two\nthree\n",
                   {{"one ", true}, {" two\n", false}, {"three ", true}}},
        Paragraphs{"TabFirstLineIsWrapped", "\tone\ntwo\n", {{"\tone two ", true}}},
        Paragraphs{"EmptyLinesAtTheEndAreDropped", "one\n\n\n", {{"one ", true}}},
        Paragraphs{"EmptyLinesFirstOpenTheTopic", "\none\n", {{"\none ", true}}},
        Paragraphs{
            "CommentsVanishInsideAParagraph", "one\n; a remark\ntwo\n", {{"one two ", true}}},
        Paragraphs{"CrLfEndsLines", "one\r\n\r\n two\r\n", {{"one ", true}, {"\n two\n", false}}},
        Paragraphs{"LongLinesAreCutAt255",
                   std::string(300, 'x') + "\n",
                   {{std::string(255, 'x') + " ", true}}},
        Paragraphs{"BytesPassThrough", "caf\x82 \xB2\n", {{"caf\x82 \xB2 ", true}}},
        Paragraphs{"TopicWithoutText", "\n\n", {}},
        Paragraphs{"CtrlZLineEndsTheTopic", "one\n\n\x1A\nstray\n\n two\n", {{"one ", true}}},
        Paragraphs{"CtrlZEndsTheTopicWhateverFollowsIt", "one\n\x1A two\n", {{"one ", true}}},
        Paragraphs{"CtrlZInsideALineIsText", "one \x1A two\n", {{"one \x1A two ", true}}}),
    [](const testing::TestParamInfo<Paragraphs>& test) { return test.param.name; });

TEST(TextForm, LastLineNeedsNoLineEnd) {
    const HelpFile file = readTextHelp(".topic A\nend");
    ASSERT_EQ(file.topics.size(), 1u);
    EXPECT_EQ(file.topics[0].paragraphs, (std::vector<HelpParagraph>{{"end ", true}}));
}

// ---- cross-references --------------------------------------------------------------------

struct Links {
    const char* name;
    std::string line;  // the first line of topic A; topics Files=50 and Serial_ports=60 exist
    std::string shown;
    std::vector<CrossRef> expected;
};

void PrintTo(const Links& c, std::ostream* out) { *out << c.name; }

class TopicLinks : public testing::TestWithParam<Links> {};

TEST_P(TopicLinks, AreStoredWhereTheirTextIs) {
    const HelpFile file = readTextHelp(".topic A\n" + GetParam().line +
                                       "\n.topic Files=50\nf\n.topic Serial_ports=60\ns\n");
    ASSERT_EQ(file.topics.size(), 3u) << file.fallback.paragraphs[0].text;
    const HelpTopic& topic = file.topics[0];
    ASSERT_EQ(topic.paragraphs.size(), 1u);
    // The line's own end becomes the blank added here, as in any wrapped paragraph.
    EXPECT_EQ(topic.paragraphs[0].text, GetParam().shown + " ");
    EXPECT_EQ(topic.crossRefs, GetParam().expected);
}

// A CrossRef is given as target, offset and length, and the offset counts from 1: in "See Files
// now" the F is byte 5, so the link is {50, 5, 5}. Offset and length refer to the shown text,
// after aliases and braces are gone. Blanks inside a link become LINK_SPACE, at which the layout
// does not break a line. In "{a::b}}c:Files}" the doubled signs stand for themselves and the
// single colon starts the target, so "a:b}c" is shown with length 5.
INSTANTIATE_TEST_SUITE_P(
    TextForm, TopicLinks,
    testing::Values(Links{"TextIsTheName", "See {Files} now", "See Files now", {{50, 5, 5}}},
                    Links{"AliasNamesTheTarget",
                          "{Serial ports:Serial_ports}",
                          "Serial" + L + "ports",
                          {{60, 1, 12}}},
                    Links{"BlanksAroundTheAliasDoNotCount",
                          "{the ports: Serial_ports }",
                          "the" + L + "ports",
                          {{60, 1, 9}}},
                    Links{"SeveralOnALine",
                          "{Files} and {x:Serial_ports}",
                          "Files and x",
                          {{50, 1, 5}, {60, 11, 1}}},
                    Links{"DoubledBraceIsABrace", "a {{b} c", "a {b} c", {}},
                    Links{"EscapesInsideALink", "{a::b}}c:Files}", "a:b}c", {{50, 1, 5}}},
                    Links{"UndefinedNameLeadsNowhere",
                          "{Nowhere} {Files here}",
                          "Nowhere Files" + L + "here",
                          {{-1, 1, 7}, {-1, 9, 10}}},
                    Links{"UnknownAliasLeadsNowhere", "{x:Missing}", "x", {{-1, 1, 1}}}),
    [](const testing::TestParamInfo<Links>& test) { return test.param.name; });

TEST(TextForm, LinkOffsetsCountOverTheWholeTopic) {
    // "one " + "\n two\n" + "\n" + ...: the link in the third paragraph starts at byte 13.
    const HelpFile file = readTextHelp(".topic A\none\n\n two\n\nsee {B}\n.topic B\nb\n");
    ASSERT_EQ(file.topics.size(), 2u);
    const HelpTopic& topic = file.topics[0];
    ASSERT_EQ(topic.paragraphs.size(), 3u);
    EXPECT_EQ(topic.paragraphs[2].text, "\nsee B ");
    ASSERT_EQ(topic.crossRefs.size(), 1u);
    // The first two paragraphs, "one " and "\n two\n", take 4 + 6 = 10 bytes, and B is the sixth
    // byte of the third, hence 16. The target is 4 because A took 3.
    EXPECT_EQ(topic.crossRefs[0], (CrossRef{4, 16, 1}));
    std::string joined;
    for (const auto& p : topic.paragraphs) joined += p.text;
    // The offset counts from 1 and the string index from 0, hence the step back by one.
    EXPECT_EQ(joined[topic.crossRefs[0].offset - 1], 'B');
}

TEST(TextForm, LinksMayNameTopicsDefinedLater) {
    const HelpFile file = readTextHelp(".topic Contents=0\n{Later}\n.topic Later=42\nhere\n");
    ASSERT_EQ(file.topics.size(), 2u);
    // The link stands before the topic it names, so a target can be settled only once the names of
    // the whole file are known.
    EXPECT_EQ(file.topics[0].crossRefs, (std::vector<CrossRef>{{42, 1, 5}}));
}

// ---- refused files -----------------------------------------------------------------------

struct Refusal {
    const char* name;
    std::string source;
    // Counted from 1 over all lines of the source, comments included.
    int line;
    std::string problem;  // part of the message
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

class RefusedFile : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedFile, ExplainsTheFirstErrorInEveryLookup) {
    const HelpFile file = readTextHelp(GetParam().source);
    // An error anywhere drops the whole file, including topics that were read without fault before
    // it.
    EXPECT_TRUE(file.topics.empty());
    EXPECT_TRUE(file.index.empty());
    ASSERT_EQ(file.fallback.paragraphs.size(), 1u);
    const std::string& text = file.fallback.paragraphs[0].text;
    // An unwrapped message keeps its own line breaks in the window, however wide that is.
    EXPECT_FALSE(file.fallback.paragraphs[0].wrap);
    EXPECT_NE(text.find("error in line " + std::to_string(GetParam().line) + ":"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(GetParam().problem), std::string::npos) << text;
    // Context 0 is what the contents would be, so asking for them shows the message.
    EXPECT_EQ(&file.topic(0), &file.fallback);
}

INSTANTIATE_TEST_SUITE_P(
    TextForm, RefusedFile,
    testing::Values(
        Refusal{"NameDefinedTwice", ".topic A\nx\n; c\n.topic B, A\n", 4, "\"A\" is defined twice"},
        Refusal{"NumberAbove16379", ".topic A=16380\n", 1, "above 16379"},
        Refusal{"CountedAbove16379", ".topic A=16379, B\n", 1, "\"B\" is above 16379"},
        Refusal{"HugeNumber", ".topic A=99999999999999999999\n", 1, "above 16379"},
        Refusal{"ContextGivenTwice", ".topic A=5\n.topic B=5\n", 2, "context 5"},
        Refusal{"LinkNotClosedOnItsLine", ".topic A\nsee {Files\n}\n", 2, "not closed"},
        Refusal{"LinkWithoutText", ".topic A\n{:Files}\n", 2, "shows no text"},
        Refusal{"UnknownCommand", ".topic A\nx\n.index\n", 3, "\".index\""},
        Refusal{"TopicWithoutName", ".topic\n", 1, "name is expected"},
        Refusal{"NameWithBadCharacters", ".topic Two-Words\n", 1, "Unexpected \"-Words\""},
        Refusal{"EqualsWithoutNumber", ".topic A=\n", 1, "number is expected"},
        Refusal{"TrailingComma", ".topic A,\n", 1, "name is expected"}),
    [](const testing::TestParamInfo<Refusal>& test) { return test.param.name; });

}  // namespace
