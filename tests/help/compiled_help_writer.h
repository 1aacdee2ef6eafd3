/*
 * Builds a compiled help file in memory so that tests can read it back or damage chosen bytes.
 * Topics are appended one after another behind room for the header, and each call gives back the
 * position to put in the index. The index goes last, and the header is filled in once its position
 * is known. Call finish once, after the last topic, because the index stays in the buffer.
 */
#pragma once
// Writes help files in the compiled form the way the framework's compiler lays them out,
// with the compiler's int two or four bytes wide.

#include <cstdint>
#include <string>
#include <vector>

#include "help/help_topic.h"

class CompiledHelpWriter {
public:
    // The 12 bytes held for the header make every buffer position a file position from the start.
    explicit CompiledHelpWriter(int intWidth) : intWidth_(intWidth), bytes_(12, '\0') {}

    // Where the topic starts, for the index.
    int32_t addTopic(const HelpTopic& topic) {
        const auto at = int32_t(bytes_.size());
        objectStart("THelpTopic");
        integer(int32_t(topic.paragraphs.size()));
        for (const auto& paragraph : topic.paragraphs) {
            unsigned16(paragraph.text.size());
            integer(paragraph.wrap ? 1 : 0);
            bytes_ += paragraph.text;
        }
        integer(int32_t(topic.crossRefs.size()));
        for (const auto& link : topic.crossRefs) {
            integer(link.target);
            integer(int32_t(link.offset));
            bytes_ += char(link.length);
        }
        bytes_ += ']';
        return at;
    }

    // Entry i is the topic of context i.
    std::string finish(const std::vector<int32_t>& index) {
        const auto indexAt = int32_t(bytes_.size());
        objectStart("THelpIndex");
        unsigned16(index.size());
        // Positions take four bytes at either int width.
        for (const int32_t at : index) little(uint32_t(at), 4);
        bytes_ += ']';
        std::string header = "FBHF";
        std::string file = bytes_;
        file.replace(0, 4, header);
        std::string rest;
        // The little-endian helper writes only to bytes_, so the buffer is set aside while the
        // header numbers are built there.
        std::swap(bytes_, rest);
        // Leaves out the magic and this field: a file of 95 bytes stores 87.
        little(uint32_t(file.size() - 8), 4);
        little(uint32_t(indexAt), 4);
        file.replace(4, 8, bytes_);
        bytes_ = std::move(rest);
        return file;
    }

private:
    void objectStart(const std::string& name) {
        bytes_ += '\x02';
        bytes_ += '[';
        bytes_ += char(name.size());
        bytes_ += name;
    }
    void integer(int32_t value) { little(uint32_t(value), std::size_t(intWidth_)); }
    void unsigned16(std::size_t value) { little(uint32_t(value), 2); }
    void little(uint32_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) bytes_ += char((value >> (8 * i)) & 0xFF);
    }

    int intWidth_;
    std::string bytes_;
};
