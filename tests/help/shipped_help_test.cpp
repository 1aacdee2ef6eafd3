// The program's own help file: it must read without error, open on its contents, and
// every reference must lead to a topic that fits the window.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "help/help_file_reader.h"
#include "help/help_layout.h"

namespace {

// Reads the shipped help file before each test and treats its topics as a graph joined by
// cross-references. The tests check that context 0 exists, that no link leads nowhere, that all
// topics can be reached from the contents, and that no line is wider than this width. The last one
// holds the wording of two topics in place.
constexpr std::size_t TEXT_AREA_WIDTH = 46;

class ShippedHelp : public testing::Test {
protected:
    void SetUp() override {
        file_ = readHelpFile(TORVAN_SHIPPED_HELP);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use file_
        // without checking it again.
        ASSERT_TRUE(file_) << TORVAN_SHIPPED_HELP;
        // A file with errors still yields a value, but its fallback then holds the error message
        // instead of this text.
        ASSERT_EQ(file_->fallback.paragraphs.at(0).text, "\n No help available in this context.")
            << "the file is refused";
    }

    std::optional<HelpFile> file_;
};

TEST_F(ShippedHelp, HasAContentsTopic) { EXPECT_EQ(file_->index.count(0), 1u); }

TEST_F(ShippedHelp, EveryReferenceLeadsToATopic) {
    for (std::size_t t = 0; t < file_->topics.size(); ++t)
        for (const CrossRef& link : file_->topics[t].crossRefs)
            EXPECT_EQ(file_->index.count(link.target), 1u)
                << "topic " << t << " links to " << link.target;
}

TEST_F(ShippedHelp, EveryTopicCanBeReachedFromTheContents) {
    // Holds positions in topics, not context numbers: several contexts may lead to one topic, and
    // counting contexts would spoil the comparison at the end.
    std::set<std::size_t> reached{file_->index.at(0)};
    std::vector<std::size_t> toVisit{file_->index.at(0)};
    while (!toVisit.empty()) {
        const std::size_t topic = toVisit.back();
        toVisit.pop_back();
        for (const CrossRef& link : file_->topics[topic].crossRefs) {
            const auto target = file_->index.find(link.target);
            // insert reports true only the first time a topic is added. Each topic is thus visited
            // once, and links that form a circle do not keep the loop going.
            if (target != file_->index.end() && reached.insert(target->second).second)
                toVisit.push_back(target->second);
        }
    }
    EXPECT_EQ(reached.size(), file_->topics.size());
}

TEST_F(ShippedHelp, NoLineNeedsSidewaysScrolling) {
    for (std::size_t t = 0; t < file_->topics.size(); ++t)
        EXPECT_LE(widestLine(layOutTopic(file_->topics[t], TEXT_AREA_WIDTH)), TEXT_AREA_WIDTH)
            << "topic " << t;
}

// The text of the first topic whose heading line is `heading`.
std::string topicText(const HelpFile& file, const std::string& heading) {
    for (const auto& topic : file.topics) {
        std::string text;
        for (const auto& paragraph : topic.paragraphs) text += paragraph.text;
        // The blank before and the newline after ask for a line that ends in the heading, so a
        // mention in the middle of a line does not count.
        if (text.find(" " + heading + "\n") != std::string::npos) return text;
    }
    // Returned as text, so that a search in it fails and the test's message shows which heading
    // was not found.
    return "<no topic " + heading + ">";
}

TEST_F(ShippedHelp, TheMacroEditorNamesF7AndThePathViewCallsItsTimeAnEstimate) {
    const std::string editor = topicText(*file_, "Macro editor");
    EXPECT_NE(editor.find("F7 in the list of macros"), std::string::npos) << editor;
    EXPECT_NE(editor.find("F7 in a step dialog"), std::string::npos) << editor;
    const std::string view = topicText(*file_, "Macro path");
    EXPECT_NE(view.find("estimate from the settings"), std::string::npos) << view;
}

}  // namespace
