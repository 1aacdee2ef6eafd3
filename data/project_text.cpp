#include "data/project_text.h"

#include <algorithm>
#include <cstring>

#include "data/bounded_text.h"
#include "data/decimal.h"
#include "data/speed_ratio.h"
#include "data/step_table.h"
#include "data/text_tokens.h"
#include "data/value_ranges.h"

namespace {

constexpr const char LINE_END[] = "\r\n";
constexpr size_t NUMBER_TOKEN_SIZE = 4;  // an output level or a macro length, up to 3
constexpr size_t SHOWN_TOKEN = 12;       // of a refused token, in the message

// What a field may hold: up to `width` characters, a number within what the editors store.
// A minus sign is refused where the range has no negative values, as no editor writes one.
struct FieldKind {
    const char* name;
    size_t width;
    ValueRange range;
};

constexpr FieldKind X_DISTANCE{"the X distance", POS_TEXT_SIZE - 1, DISTANCE_RANGE};
constexpr FieldKind Y_DISTANCE{"the Y distance", POS_TEXT_SIZE - 1, DISTANCE_RANGE};
constexpr FieldKind X_SPEED{"the X speed", SPEED_TEXT_SIZE - 1, SPEED_RANGE};
constexpr FieldKind Y_SPEED{"the Y speed", SPEED_TEXT_SIZE - 1, SPEED_RANGE};
constexpr FieldKind DELAY{"the delay", DELAY_TEXT_SIZE - 1, DELAY_RANGE};
constexpr FieldKind OUTPUT_LEVEL{"the output level", NUMBER_TOKEN_SIZE - 1, OUTPUT_RANGE};
constexpr FieldKind MACRO_LENGTH{"the length of macro", NUMBER_TOKEN_SIZE - 1, MACRO_LENGTH_RANGE};
// A stored position's line has a step's layout; only its targets have a range of their own.
constexpr FieldKind X_TARGET{"the X distance", POS_TEXT_SIZE - 1, POSITION_RANGE};
constexpr FieldKind Y_TARGET{"the Y distance", POS_TEXT_SIZE - 1, POSITION_RANGE};

// Every token of a file, checked, gathered before any of them reaches the table: a refused
// file then changes nothing. The views point into the file's text.
struct EntryTokens {
    std::string_view posX, speedX, posY, speedY, delay, output;
};

struct ProjectTokens {
    EntryTokens entry[USED_ENTRY_COUNT];
    std::string_view macroLength[MACRO_COUNT];
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Any token of a field; the widest field is a distance's.
int32_t valueOf(std::string_view token) {
    char text[POS_TEXT_SIZE];
    copyBounded(text, token);
    return parseDecimal32(text);
}

// Empty when the token is a number of the kind, else what is wrong with it.
std::string wrongWith(std::string_view token, const FieldKind& kind) {
    const bool hasSign = token[0] == '-' || token[0] == '+';
    const std::string_view digits = token.substr(hasSign ? 1 : 0);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit))
        return "is not a number";
    if (token[0] == '-' && kind.range.low >= 0) return "is negative";
    if (token.size() > kind.width) return "is too long";
    if (!kind.range.holds(valueOf(token))) return "is outside " + rangeText(kind.range);
    return {};
}

// Bytes that are no text are shown as '?'; a long token only by its start.
std::string shown(std::string_view token) {
    std::string text;
    for (const char c : token.substr(0, SHOWN_TOKEN))
        text +=
            static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F ? '?' : c;
    if (token.size() > SHOWN_TOKEN) text += "...";
    return text;
}

class TokenStream {
public:
    explicit TokenStream(std::string_view text) : text_(text) {}

    // Once one fails the fields after it are left alone.
    void next(std::string_view& field, const FieldKind& kind, int number = 0) {
        if (!outcome_.ok()) return;
        if (!nextToken(text_, pos_, field)) {
            outcome_ = {FileProblem::CutShort, {}};
            return;
        }
        if (const std::string wrong = wrongWith(field, kind); !wrong.empty()) {
            const size_t at = pos_ - field.size();
            const auto line = 1 + std::count(text_.begin(), text_.begin() + at, '\n');
            std::string what = kind.name;
            if (number) what += " " + std::to_string(number);
            outcome_ = {FileProblem::BadField, "line " + std::to_string(line) + ": " + what +
                                                   " \"" + shown(field) + "\" " + wrong};
        }
    }
    bool magic(const char* expected, const char* other) {
        std::string_view token;
        if (!nextToken(text_, pos_, token) || token != expected) {
            outcome_ = {token == other ? FileProblem::OtherMode : FileProblem::NotAProjectFile, {}};
            return false;
        }
        return true;
    }
    const FileOutcome& outcome() const { return outcome_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    FileOutcome outcome_;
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

FileOutcome gatherTokens(std::string_view text, MotionMode mode, ProjectTokens& tokens) {
    TokenStream stream(text);
    if (!stream.magic(magicOf(mode), magicOf(mode == DifferentTime ? SameTime : DifferentTime)))
        return stream.outcome();
    for (int index = 0; index < USED_ENTRY_COUNT; ++index) {
        EntryTokens& entry = tokens.entry[index];
        const bool position = index >= FIRST_POSITION_ENTRY;
        stream.next(entry.posX, position ? X_TARGET : X_DISTANCE);
        if (mode == DifferentTime) stream.next(entry.speedX, X_SPEED);
        stream.next(entry.posY, position ? Y_TARGET : Y_DISTANCE);
        if (mode == DifferentTime) stream.next(entry.speedY, Y_SPEED);
        stream.next(entry.delay, DELAY);
        stream.next(entry.output, OUTPUT_LEVEL);
    }
    for (int macro = 0; macro < MACRO_COUNT; ++macro)
        stream.next(tokens.macroLength[macro], MACRO_LENGTH, macro + 1);
    return stream.outcome();
}

// The numbers follow the mirrors; the leading-axis rule of Same time runs before the delay
// goes into flags.
void takeEntry(StepTable& table, int index, const EntryTokens& tokens, MotionMode mode) {
    StepEntry& e = table.entry[index];
    copyBounded(e.posXText, tokens.posX);
    copyBounded(e.posYText, tokens.posY);
    copyBounded(e.delayText, tokens.delay);
    e.outputLine = static_cast<uint16_t>(valueOf(tokens.output));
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
    if (mode == SameTime) applySpeedRatio(table, index);
    e.flags = static_cast<uint16_t>(e.flags + e.delay * (1 << FLAGS_DELAY_SHIFT));
}

}  // namespace

std::string formatProjectText(const StepTable& table, MotionMode mode) {
    constexpr size_t LINE_RESERVE = 40;  // the widest Different-time line is 32 bytes
    std::string text;
    text.reserve((1 + USED_ENTRY_COUNT + MACRO_COUNT) * LINE_RESERVE);
    text += magicOf(mode);
    text += LINE_END;
    for (int index = 0; index < USED_ENTRY_COUNT; ++index)
        appendEntryLine(text, table.entry[index], mode);
    for (int16_t length : table.macroLength) {
        text += std::to_string(length);
        text += LINE_END;
    }
    return text;
}

std::optional<MotionMode> projectTextMode(std::string_view text) {
    size_t pos = 0;
    std::string_view magic;
    if (!nextToken(text, pos, magic)) return std::nullopt;
    for (MotionMode mode : {SameTime, DifferentTime})
        if (magic == magicOf(mode)) return mode;
    return std::nullopt;
}

FileOutcome readProjectText(StepTable& table, std::string_view text, MotionMode mode) {
    ProjectTokens tokens;
    if (FileOutcome gathered = gatherTokens(text, mode, tokens); !gathered.ok()) return gathered;
    for (int index = 0; index < USED_ENTRY_COUNT; ++index)
        takeEntry(table, index, tokens.entry[index], mode);
    for (int macro = 0; macro < MACRO_COUNT; ++macro)
        table.macroLength[macro] = static_cast<int16_t>(valueOf(tokens.macroLength[macro]));
    return {};
}
