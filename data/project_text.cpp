#include "data/project_text.h"

#include <cstring>

#include "data/bounded_text.h"
#include "data/decimal.h"
#include "data/speed_ratio.h"
#include "data/step_table.h"
#include "data/text_tokens.h"

namespace {

constexpr const char LINE_END[] = "\r\n";
constexpr size_t MAGIC_TOKEN_SIZE = 20;  // up to 19 characters
constexpr size_t NUMBER_TOKEN_SIZE = 4;  // an output level or a macro length, up to 3

// Every token of a file, each cut to its field, gathered before any of them reaches the
// table: a refused file then changes nothing.
struct EntryTokens {
    char posX[POS_TEXT_SIZE];
    char speedX[SPEED_TEXT_SIZE];
    char posY[POS_TEXT_SIZE];
    char speedY[SPEED_TEXT_SIZE];
    char delay[DELAY_TEXT_SIZE];
    char output[NUMBER_TOKEN_SIZE];
};

struct ProjectTokens {
    EntryTokens entry[USED_ENTRY_COUNT];
    char macroLength[MACRO_COUNT][NUMBER_TOKEN_SIZE];
};

// Once a token is missing the fields after it are left alone: the file is cut short.
class TokenStream {
public:
    explicit TokenStream(std::string_view text) : text_(text) {}

    template <size_t Size>
    void next(char (&field)[Size]) {
        complete_ = complete_ && readToken(text_, pos_, field, Size);
    }
    bool complete() const { return complete_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    bool complete_ = true;
};

const char* magicOf(MotionMode mode) {
    return mode == DifferentTime ? DIFFERENT_TIME_MAGIC : SAME_TIME_MAGIC;
}

template <size_t Size>
void appendMirror(std::string& text, const char (&mirror)[Size]) {
    text.append(mirror, strnlen(mirror, Size));
}

void appendEntryLine(std::string& text, const StepEntry& e, MotionMode mode) {
    appendMirror(text, e.posXText);
    text += ' ';
    if (mode == DifferentTime) {
        appendMirror(text, e.speedXText);
        text += ' ';
    }
    appendMirror(text, e.posYText);
    text += ' ';
    if (mode == DifferentTime) {
        appendMirror(text, e.speedYText);
        text += ' ';
    }
    appendMirror(text, e.delayText);
    text += ' ';
    text += std::to_string(e.outputLine);
    text += LINE_END;
}

bool gatherTokens(std::string_view text, MotionMode mode, ProjectTokens& tokens) {
    TokenStream stream(text);
    char magic[MAGIC_TOKEN_SIZE];
    stream.next(magic);
    if (!stream.complete() || strcmp(magic, magicOf(mode)) != 0) return false;
    for (EntryTokens& entry : tokens.entry) {
        stream.next(entry.posX);
        if (mode == DifferentTime) stream.next(entry.speedX);
        stream.next(entry.posY);
        if (mode == DifferentTime) stream.next(entry.speedY);
        stream.next(entry.delay);
        stream.next(entry.output);
    }
    for (auto& length : tokens.macroLength) stream.next(length);
    return stream.complete();
}

// The numbers follow the mirrors; the leading-axis rule of Same time runs before the delay
// goes into flags.
void takeEntry(int index, const EntryTokens& tokens, MotionMode mode) {
    StepEntry& e = stepTable.entry[index];
    copyBounded(e.posXText, tokens.posX);
    copyBounded(e.posYText, tokens.posY);
    copyBounded(e.delayText, tokens.delay);
    e.outputLine = static_cast<uint16_t>(parseDecimal16(tokens.output));
    const int32_t x = parseDecimal32(e.posXText);
    const int32_t y = parseDecimal32(e.posYText);
    e.flags = startFlags(x, y);
    e.posX = magnitude(x);
    e.posY = magnitude(y);
    if (mode == DifferentTime) {
        copyBounded(e.speedXText, tokens.speedX);
        copyBounded(e.speedYText, tokens.speedY);
        e.speedX = parseDecimal16(e.speedXText);
        e.speedY = parseDecimal16(e.speedYText);
    }
    e.delay = parseDecimal16(e.delayText);
    if (mode == SameTime) applySpeedRatio(index);
    e.flags = static_cast<uint16_t>(e.flags + e.delay * (1 << FLAGS_DELAY_SHIFT));
}

}  // namespace

std::string formatProjectText(MotionMode mode) {
    constexpr size_t LINE_RESERVE = 40;  // the widest Different-time line is 32 bytes
    std::string text;
    text.reserve((1 + USED_ENTRY_COUNT + MACRO_COUNT) * LINE_RESERVE);
    text += magicOf(mode);
    text += LINE_END;
    for (int index = 0; index < USED_ENTRY_COUNT; ++index)
        appendEntryLine(text, stepTable.entry[index], mode);
    for (int16_t length : stepTable.macroLength) {
        text += std::to_string(length);
        text += LINE_END;
    }
    return text;
}

std::optional<MotionMode> projectTextMode(std::string_view text) {
    TokenStream stream(text);
    char magic[MAGIC_TOKEN_SIZE];
    stream.next(magic);
    if (!stream.complete()) return std::nullopt;
    for (MotionMode mode : {SameTime, DifferentTime})
        if (strcmp(magic, magicOf(mode)) == 0) return mode;
    return std::nullopt;
}

bool readProjectText(std::string_view text, MotionMode mode) {
    ProjectTokens tokens;
    if (!gatherTokens(text, mode, tokens)) return false;
    for (int index = 0; index < USED_ENTRY_COUNT; ++index)
        takeEntry(index, tokens.entry[index], mode);
    for (int macro = 0; macro < MACRO_COUNT; ++macro)
        stepTable.macroLength[macro] = parseDecimal16(tokens.macroLength[macro]);
    return true;
}
