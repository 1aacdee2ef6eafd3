#include "help/help_compiled_form.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t INDEX_POSITION_AT = 8;
constexpr std::size_t FIRST_OBJECT_AT = 12;
constexpr uint8_t OBJECT_FOLLOWS = 0x02;

// Little-endian reads that fail, and stay failed, rather than leave the file.
class ByteReader {
public:
    ByteReader(std::string_view bytes, std::size_t at)
        : bytes_(bytes), at_(at), ok_(at <= bytes.size()) {}

    bool ok() const { return ok_; }
    std::size_t at() const { return at_; }
    std::size_t left() const { return ok_ ? bytes_.size() - at_ : 0; }

    uint32_t unsignedOf(std::size_t width) {
        if (!take(width)) return 0;
        uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value |= uint32_t(uint8_t(bytes_[at_ - width + i])) << (8 * i);
        return value;
    }
    uint8_t byte() { return uint8_t(unsignedOf(1)); }
    uint16_t ushort() { return uint16_t(unsignedOf(2)); }
    int32_t int32() { return int32_t(unsignedOf(4)); }
    // The compiler's int, two or four bytes wide, signed.
    int32_t integer(std::size_t width) {
        const uint32_t value = unsignedOf(width);
        return width == 2 ? int32_t(int16_t(uint16_t(value))) : int32_t(value);
    }
    std::string text(std::size_t size) {
        if (!take(size)) return {};
        return std::string(bytes_.substr(at_ - size, size));
    }
    // A count of records is believable only when that many fit in what is left.
    bool fits(long long count, std::size_t recordSize) {
        if (count < 0 || std::size_t(count) > left() / recordSize) ok_ = false;
        return ok_;
    }
    // byte 0x02, '[', the class name with its length byte
    bool objectStart(std::string_view className) {
        return byte() == OBJECT_FOLLOWS && byte() == '[' && byte() == className.size() &&
               text(className.size()) == className && ok_;
    }
    bool objectEnd() { return byte() == ']' && ok_; }

private:
    bool take(std::size_t size) {
        if (!ok_ || size > bytes_.size() - at_)
            ok_ = false;
        else
            at_ += size;
        return ok_;
    }

    std::string_view bytes_;
    std::size_t at_;
    bool ok_;
};

// Keeps only the references that lie inside the topic's text, which the window relies on.
void dropStrayLinks(HelpTopic& topic) {
    const std::size_t size = topic.textSize();
    const auto stray = [size](const CrossRef& link) {
        return link.offset < 1 || link.length < 1 || link.offset - 1 + link.length > size;
    };
    topic.crossRefs.erase(std::remove_if(topic.crossRefs.begin(), topic.crossRefs.end(), stray),
                          topic.crossRefs.end());
}

struct ReadTopic {
    HelpTopic topic;
    std::size_t end;  // just past its closing bracket
};

std::optional<ReadTopic> readTopic(std::string_view bytes, std::size_t at, std::size_t intWidth) {
    ByteReader in(bytes, at);
    if (!in.objectStart("THelpTopic")) return std::nullopt;
    HelpTopic topic;
    const int32_t paragraphs = in.integer(intWidth);
    if (!in.fits(paragraphs, 2 + intWidth)) return std::nullopt;
    topic.paragraphs.reserve(std::size_t(paragraphs));
    for (int32_t i = 0; i < paragraphs; ++i) {
        const uint16_t size = in.ushort();
        const int32_t wrap = in.integer(intWidth);
        std::string text = in.text(size);
        if (!in.ok() || (wrap != 0 && wrap != 1)) return std::nullopt;
        topic.paragraphs.push_back({std::move(text), wrap == 1});
    }
    const int32_t links = in.integer(intWidth);
    if (!in.fits(links, 2 * intWidth + 1)) return std::nullopt;
    topic.crossRefs.reserve(std::size_t(links));
    for (int32_t i = 0; i < links; ++i) {
        const int32_t target = in.integer(intWidth);
        const int32_t offset = in.integer(intWidth);
        const uint8_t length = in.byte();
        topic.crossRefs.push_back({target, offset > 0 ? std::size_t(offset) : 0, length});
    }
    if (!in.objectEnd()) return std::nullopt;
    dropStrayLinks(topic);
    return ReadTopic{std::move(topic), in.at()};
}

// Nothing in the file says how wide the compiler's int was: the first topic must read
// cleanly as the narrow layout to be taken for one.
std::size_t intWidthOf(std::string_view bytes) {
    return readTopic(bytes, FIRST_OBJECT_AT, 2) ? 2 : 4;
}

struct Index {
    std::vector<int32_t> positions;  // entry i: the topic of context i
    std::size_t at;                  // where the index object starts
};

// Nothing, with the problem told, when the index cannot be trusted.
std::optional<Index> readIndex(std::string_view bytes, std::string& problem) {
    ByteReader header(bytes, INDEX_POSITION_AT);
    const int32_t position = header.int32();
    if (!header.ok()) {
        problem = "its header is cut short.";
        return std::nullopt;
    }
    if (position < 0 || std::size_t(position) >= bytes.size()) {
        problem = "the index position lies outside the file.";
        return std::nullopt;
    }
    if (position < int32_t(FIRST_OBJECT_AT)) {
        problem = "the index position points into the header.";
        return std::nullopt;
    }
    ByteReader in(bytes, std::size_t(position));
    if (!in.objectStart("THelpIndex")) {
        problem = "no index stands where the header says.";
        return std::nullopt;
    }
    const uint16_t count = in.ushort();
    Index index{std::vector<int32_t>(in.fits(count, 4) ? count : 0), std::size_t(position)};
    for (auto& topicAt : index.positions) topicAt = in.int32();
    if (!in.objectEnd()) {
        problem = "the index is cut short.";
        return std::nullopt;
    }
    return index;
}

HelpTopic damageTopic(const std::string& problem) {
    return messageTopic("\n The help file is damaged: " + problem);
}

}  // namespace

// The topics are read in the order they lie in the file and each must start past the end of
// the one before: topics that overlap would copy the same bytes again and again, and the
// compiler never writes them.
HelpFile readCompiledHelp(std::string_view bytes) {
    HelpFile file;
    if (bytes.substr(0, COMPILED_HELP_MAGIC.size()) != COMPILED_HELP_MAGIC) return file;
    std::string problem;
    const std::optional<Index> index = readIndex(bytes, problem);
    if (!index) {
        file.fallback = damageTopic(problem);
        return file;
    }
    // (position, context), in the order the topics lie in the file
    std::vector<std::pair<int32_t, int>> contextsAt;
    for (std::size_t context = 0; context < index->positions.size(); ++context)
        if (index->positions[context] > 0)
            contextsAt.emplace_back(index->positions[context], int(context));
    std::sort(contextsAt.begin(), contextsAt.end());

    const std::size_t intWidth = intWidthOf(bytes);
    std::optional<std::size_t> damaged;  // the topic that tells the first problem
    std::size_t free = FIRST_OBJECT_AT;
    std::size_t slot = 0;
    for (std::size_t k = 0; k < contextsAt.size(); ++k) {
        const auto [at, context] = contextsAt[k];
        if (k > 0 && contextsAt[k - 1].first == at) {  // one topic for several contexts
            file.index.emplace(context, slot);
            continue;
        }
        const std::string which = "the topic of help context " + std::to_string(context);
        std::optional<ReadTopic> read;
        if (std::size_t(at) < free)
            problem = which + " overlaps another.";
        else if (!(read = readTopic(bytes, std::size_t(at), intWidth)))
            problem = which + " is cut short or damaged.";
        else if (read->end > index->at)
            problem = which + " runs into the index.";
        if (read && read->end <= index->at) {
            free = read->end;
            slot = file.topics.size();
            file.topics.push_back(std::move(read->topic));
        } else {
            if (!damaged) {
                damaged = file.topics.size();
                file.topics.push_back(damageTopic(problem));
            }
            slot = *damaged;
        }
        file.index.emplace(context, slot);
    }
    return file;
}
