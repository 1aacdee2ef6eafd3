// What F1 costs in memory for files made to cost much: the file read into topics and the
// first topic laid out must stay within a small multiple of the file's size. Every
// allocation of this program is counted, so it runs on its own.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "help/help_file_reader.h"
#include "help/help_layout.h"
#include "tests/help/compiled_help_writer.h"

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* counted(std::size_t size) {
    void* block = std::malloc(std::max<std::size_t>(size, 1));
    if (!block) throw std::bad_alloc();
    const std::size_t live = liveBytes += malloc_usable_size(block);
    std::size_t peak = peakBytes;
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {}
    return block;
}

void uncounted(void* block) {
    if (!block) return;
    liveBytes -= malloc_usable_size(block);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* block) noexcept { uncounted(block); }
void operator delete[](void* block) noexcept { uncounted(block); }
void operator delete(void* block, std::size_t) noexcept { uncounted(block); }
void operator delete[](void* block, std::size_t) noexcept { uncounted(block); }

namespace {

// Allowed for what F1 holds at its peak, the file's own bytes included.
constexpr std::size_t SMALL_MULTIPLE = 32;

// The peak of what reading the file and laying out its first topic hold at once, over what
// was held before.
std::size_t peakOfHelpWindow(const std::string& bytes) {
    const std::size_t before = liveBytes;
    peakBytes = before;
    {
        const HelpFile file = parseHelpFile(bytes);
        const std::vector<HelpLine> lines = layOutTopic(file.topic(0), 46);
        EXPECT_FALSE(lines.empty());
    }
    return peakBytes - before;
}

// Each topic's one paragraph is the next topic whole, and the index lists every one of
// them: read one by one, they would copy the innermost bytes thousands of times.
std::string nestedTopics(std::size_t depth) {
    const int intWidth = 4;
    std::string inner;
    for (std::size_t level = 0; level < depth; ++level) {
        HelpTopic topic;
        topic.paragraphs = {{inner.empty() ? std::string(" innermost\n") : inner, false}};
        CompiledHelpWriter writer(intWidth);
        writer.addTopic(topic);
        inner = writer.finish({}).substr(12);
        inner.resize(inner.size() - 2 - 13 - 1);  // the empty index it closed with
    }
    CompiledHelpWriter writer(intWidth);
    HelpTopic outer;
    outer.paragraphs = {{inner, false}};
    std::vector<int32_t> index;
    const int32_t at = writer.addTopic(outer);
    const int32_t frame = 13 + 4 + 2 + 4;  // object start, count, size, wrap
    for (std::size_t level = 0; level <= depth; ++level)
        index.push_back(at + int32_t(level) * frame);
    return writer.finish(index);
}

TEST(HelpMemory, NestedTopicsOfACompiledFileAreReadOnce) {
    const std::string bytes = nestedTopics(2000);
    ASSERT_LT(bytes.size(), 65536u + 100);
    const HelpFile file = parseHelpFile(bytes);
    EXPECT_EQ(file.topics.size(), 2u) << "the outer topic, and the damage message for the rest";
    EXPECT_NE(file.topic(1).paragraphs.at(0).text.find("overlaps another"), std::string::npos);
    const std::size_t peak = peakOfHelpWindow(bytes);
    EXPECT_LE(peak, SMALL_MULTIPLE * bytes.size()) << "peak " << peak << " for " << bytes.size();
    std::printf("nested topics: %zu bytes, peak %zu (%.1f x)\n", bytes.size(), peak,
                double(peak) / double(bytes.size()));
}

TEST(HelpMemory, EmptyLinesOfATextFileCostLinesNotMore) {
    const std::string bytes = ".topic A=0\n" + std::string(1 << 20, '\n') + "end\n";
    const std::size_t peak = peakOfHelpWindow(bytes);
    EXPECT_LE(peak, SMALL_MULTIPLE * bytes.size()) << "peak " << peak << " for " << bytes.size();
    std::printf("empty lines: %zu bytes, peak %zu (%.1f x)\n", bytes.size(), peak,
                double(peak) / double(bytes.size()));
}

TEST(HelpMemory, EmptyParagraphsOfACompiledFileCostLittle) {
    HelpTopic topic;
    topic.paragraphs.assign(30000, HelpParagraph{"", true});  // the 16-bit count's most
    topic.paragraphs.push_back({"x", true});
    CompiledHelpWriter writer(2);
    const int32_t at = writer.addTopic(topic);
    const std::string bytes = writer.finish({at});
    const std::size_t peak = peakOfHelpWindow(bytes);
    EXPECT_LE(peak, SMALL_MULTIPLE * bytes.size()) << "peak " << peak << " for " << bytes.size();
    std::printf("empty paragraphs: %zu bytes, peak %zu (%.1f x)\n", bytes.size(), peak,
                double(peak) / double(bytes.size()));
}

TEST(HelpMemory, AnIndexOfBadEntriesCostsLittle) {
    CompiledHelpWriter writer(4);
    HelpTopic topic;
    topic.paragraphs = {{"x", true}};
    const int32_t at = writer.addTopic(topic);
    std::vector<int32_t> index(65535);
    for (std::size_t context = 0; context < index.size(); ++context)
        index[context] =
            context == 0 ? at : at + 1 + int32_t(context);  // inside the topic, or past it
    const std::string bytes = writer.finish(index);
    const std::size_t peak = peakOfHelpWindow(bytes);
    EXPECT_LE(peak, SMALL_MULTIPLE * bytes.size()) << "peak " << peak << " for " << bytes.size();
    std::printf("bad index entries: %zu bytes, peak %zu (%.1f x)\n", bytes.size(), peak,
                double(peak) / double(bytes.size()));
}

}  // namespace
