/*
 * Turns the bytes of a compiled help file into topics and a map from context number to topic.
 * After the magic matches, the header leads to the index, the first topic settles the width of an
 * int, and each position in the index is then read as a topic. Reads go through a reader whose
 * failure sticks, so several fields can be read before one check. A damaged index leaves the
 * result empty, while a damaged topic only loses the contexts that point to it.
 */
#include "app/help/help_compiled_form.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace {

constexpr std::size_t INDEX_POSITION_AT = 8;
constexpr std::size_t FIRST_OBJECT_AT = 12;
constexpr uint8_t OBJECT_FOLLOWS = 0x02;

// Little-endian reads that fail, and stay failed, rather than leave the file.
class ByteReader {
public:
    // A start past the end fails here, so at_ never exceeds the size and the subtractions below
    // cannot wrap.
    ByteReader(std::string_view bytes, std::size_t at)
        : bytes_(bytes), at_(at), ok_(at <= bytes.size()) {}

    bool ok() const { return ok_; }
    std::size_t left() const { return ok_ ? bytes_.size() - at_ : 0; }

    uint32_t unsignedOf(std::size_t width) {
        if (!take(width)) return 0;
        uint32_t value = 0;
        // take has already moved at_ past the field, so its bytes lie just behind: 34 12 gives
        // 0x1234. Widths above 4 would overrun the value.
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
        // Narrow values need their sign extended: FF FF is -1, not 65535.
        return width == 2 ? int32_t(int16_t(uint16_t(value))) : int32_t(value);
    }
    std::string text(std::size_t size) {
        if (!take(size)) return {};
        return std::string(bytes_.substr(at_ - size, size));
    }
    // A count of records is believable only when that many fit in what is left.
    bool fits(long long count, std::size_t recordSize) {
        // Dividing avoids an overflowing product: with 10 bytes left and records of 4, a count of
        // 2 fits and 3 fails.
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
    std::vector<CrossRef> kept;
    // Offsets count from 1: offset 5 with length 4 ends at 5 - 1 + 4 = 8, so the text needs at
    // least 8 bytes.
    for (const CrossRef& link : topic.crossRefs)
        if (link.offset >= 1 && link.length >= 1 && link.offset - 1 + link.length <= size)
            kept.push_back(link);
    topic.crossRefs = std::move(kept);
}

std::optional<HelpTopic> readTopic(std::string_view bytes, std::size_t at, std::size_t intWidth) {
    ByteReader in(bytes, at);
    if (!in.objectStart("THelpTopic")) return std::nullopt;
    HelpTopic topic;
    const int32_t paragraphs = in.integer(intWidth);
    // A paragraph with no text still takes this much, so a damaged count is refused before the
    // loop.
    if (!in.fits(paragraphs, 2 + intWidth)) return std::nullopt;
    for (int32_t i = 0; i < paragraphs; ++i) {
        const uint16_t size = in.ushort();
        const int32_t wrap = in.integer(intWidth);
        std::string text = in.text(size);
        if (!in.ok() || (wrap != 0 && wrap != 1)) return std::nullopt;
        topic.paragraphs.push_back({std::move(text), wrap == 1});
    }
    const int32_t links = in.integer(intWidth);
    if (!in.fits(links, 2 * intWidth + 1)) return std::nullopt;
    for (int32_t i = 0; i < links; ++i) {
        const int32_t target = in.integer(intWidth);
        const int32_t offset = in.integer(intWidth);
        const uint8_t length = in.byte();
        // A negative offset becomes 0, which dropStrayLinks then removes.
        topic.crossRefs.push_back({target, offset > 0 ? std::size_t(offset) : 0, length});
    }
    // This also catches a read that failed among the links.
    if (!in.objectEnd()) return std::nullopt;
    dropStrayLinks(topic);
    return topic;
}

// Nothing in the file says how wide the compiler's int was: the first topic must read
// cleanly as the narrow layout to be taken for one.
std::size_t intWidthOf(std::string_view bytes) {
    // A wide file with one paragraph of 40 bytes, 01 00 00 00 28 00, reads narrowly as count 1,
    // size 0, wrap 40, and that wrap is refused.
    return readTopic(bytes, FIRST_OBJECT_AT, 2) ? 2 : 4;
}

std::vector<int32_t> readIndex(std::string_view bytes) {
    ByteReader header(bytes, INDEX_POSITION_AT);
    const int32_t position = header.int32();
    if (!header.ok() || position < 0) return {};
    ByteReader in(bytes, std::size_t(position));
    if (!in.objectStart("THelpIndex")) return {};
    const uint16_t count = in.ushort();
    if (!in.fits(count, 4)) return {};
    std::vector<int32_t> positions(count);
    // Positions take four bytes whatever the width of the int.
    for (auto& topicAt : positions) topicAt = in.int32();
    if (!in.objectEnd()) return {};
    return positions;
}

}  // namespace

HelpFile readCompiledHelp(std::string_view bytes) {
    HelpFile file;
    if (bytes.substr(0, COMPILED_HELP_MAGIC.size()) != COMPILED_HELP_MAGIC) return file;
    const std::vector<int32_t> positions = readIndex(bytes);
    const std::size_t intWidth = intWidthOf(bytes);
    // A topic that failed is kept as an empty slot, so it is not read again.
    std::unordered_map<int32_t, std::optional<std::size_t>> read;  // topic position -> topic
    for (std::size_t context = 0; context < positions.size(); ++context) {
        const int32_t at = positions[context];
        if (at <= 0) continue;
        auto known = read.find(at);
        if (known == read.end()) {
            std::optional<HelpTopic> topic = readTopic(bytes, std::size_t(at), intWidth);
            std::optional<std::size_t> slot;
            if (topic) {
                slot = file.topics.size();
                file.topics.push_back(std::move(*topic));
            }
            known = read.emplace(at, slot).first;
        }
        // Contexts with the same position share one topic: positions 12, 0, 12 map contexts 0 and
        // 2 to topic 0 and leave 1 without an entry.
        if (known->second) file.index.emplace(int(context), *known->second);
    }
    return file;
}
