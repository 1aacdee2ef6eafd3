/*
 * Reads help source text into a HelpFile in one pass. SourceLines hands over the lines;
 * TextHelpReader sends those starting with a dot to command, which opens a topic and numbers its
 * names, and the rest to addLine, which gathers paragraphs. References are noted with only the
 * name they ask for, and resolveLinks turns the names into contexts after the last line. The first
 * error stops the reading and replaces the whole result with a file that has only the message.
 */
#include "help/help_text_form.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "help/help_layout.h"

namespace {

// The cut comes before references are scanned, so one whose closing brace lies beyond this byte
// counts as not closed. It also keeps the length of a reference's text within the uint8_t of
// CrossRef.
constexpr std::size_t MAX_LINE = 255;
constexpr int MAX_CONTEXT = 16379;
// The compiler numbers its first unnamed context 3, after the framework's own.
constexpr int FIRST_COUNTED_CONTEXT = 3;
// DOS editors end a file with Ctrl-Z; what follows it on any line is not help text.
constexpr char END_OF_TEXT = '\x1A';

// The cast is needed because std::isalnum is undefined for negative values, which a plain char
// above 127 may have.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Lines as the compiler reads them: LF or CRLF ends them, comments vanish, long ones are cut.
class SourceLines {
public:
    // Keeps only a view: the bytes must outlive the reader and every line it hands out.
    explicit SourceLines(std::string_view bytes) : rest_(bytes) {}

    bool next(std::string_view& line) {
        while (!rest_.empty()) {
            const std::size_t end = rest_.find('\n');
            line = rest_.substr(0, end);
            rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
            // Counted before comments are skipped, so that number() is the line's place in the
            // file itself.
            ++number_;
            // The carriage return goes first, so it does not count towards MAX_LINE.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.size() > MAX_LINE) line = line.substr(0, MAX_LINE);
            // A semicolon starts a comment only in the first column; further in it is text.
            if (line.empty() || line.front() != ';') return true;
        }
        return false;
    }
    int number() const { return number_; }

private:
    std::string_view rest_;
    int number_ = 0;
};

// A reference waits for the end of the file, since it may name a topic defined later.
struct PendingLink {
    // Indices rather than pointers, because both vectors may still move their elements as they
    // grow.
    std::size_t topic;
    std::size_t crossRef;
    std::string name;
};

class TextHelpReader {
public:
    explicit TextHelpReader(std::string_view bytes) : lines_(bytes) {}

    // Works once per reader, since the result is moved out. A dot or an END_OF_TEXT counts only in
    // the first column.
    HelpFile read() {
        std::string_view line;
        while (!error_ && lines_.next(line)) {
            if (!line.empty() && line.front() == '.')
                command(line.substr(1));
            else if (!line.empty() && line.front() == END_OF_TEXT)
                endTopic();
            else if (inTopic_)
                addLine(line);
            // text before the first topic belongs to none
        }
        if (error_) return refused();
        // No command follows the last topic, so its open paragraph is stored here.
        closeParagraph();
        resolveLinks();
        return std::move(file_);
    }

private:
    void command(std::string_view text) {
        // Must come before the new topic is added: closeParagraph stores into the last topic,
        // which is still the old one here.
        endTopic();
        std::size_t i = 0;
        while (i < text.size() && isBlank(text[i])) ++i;
        text.remove_prefix(i);
        i = 0;
        while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
        // Blanks after the dot and any case are accepted, so ". Topic" works, while ".topics" is
        // an unknown command.
        std::string word(text.substr(0, i));
        for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (word != "topic") {
            fail("Unknown command \"." + std::string(text.substr(0, i)) + "\".");
            return;
        }
        file_.topics.emplace_back();
        inTopic_ = true;
        topicText_ = 0;
        defineNames(text.substr(i));
    }

    // Name[=N][, Name2[=N]]...
    void defineNames(std::string_view list) {
        std::size_t i = 0;
        auto skipBlanks = [&] {
            while (i < list.size() && isBlank(list[i])) ++i;
        };
        // A name without a number takes the one after the last given, across topics too. If the
        // first topic reads "A, B=10, C", then A is 3, B is 10 and C is 11.
        for (;;) {
            skipBlanks();
            const std::size_t start = i;
            while (i < list.size() && isNameChar(list[i])) ++i;
            if (i == start) {
                fail("A topic name is expected after \".topic\" or \",\".");
                return;
            }
            const std::string name(list.substr(start, i - start));
            skipBlanks();
            if (i < list.size() && list[i] == '=') {
                ++i;
                skipBlanks();
                const std::size_t digits = i;
                long number = 0;
                while (i < list.size() && std::isdigit(static_cast<unsigned char>(list[i]))) {
                    // Stops growing once past the limit, so a long row of digits cannot overflow;
                    // the remaining digits are still consumed.
                    if (number <= MAX_CONTEXT) number = number * 10 + (list[i] - '0');
                    ++i;
                }
                if (i == digits) {
                    fail("A number is expected after \"" + name + "=\".");
                    return;
                }
                // Any number too large becomes 16380, which define then refuses with its message.
                counter_ = int(number > MAX_CONTEXT ? MAX_CONTEXT + 1 : number);
                skipBlanks();
            } else {
                ++counter_;
            }
            if (!define(name, counter_)) return;
            if (i == list.size()) return;
            if (list[i] != ',') {
                fail("Unexpected \"" + std::string(list.substr(i)) + "\" after the topic names.");
                return;
            }
            ++i;
        }
    }

    // Each name on a .topic line leads to the same topic, the last one added, so that topic must
    // exist already. Names are compared with their case.
    bool define(const std::string& name, int context) {
        if (context > MAX_CONTEXT) return fail("The number of \"" + name + "\" is above 16379.");
        if (!names_.emplace(name, context).second)
            return fail("The topic name \"" + name + "\" is defined twice.");
        if (!file_.index.emplace(context, file_.topics.size() - 1).second)
            return fail("Help context " + std::to_string(context) + " (\"" + name +
                        "\") is given twice.");
        return true;
    }

    void addLine(std::string_view line) {
        if (line.empty()) {
            closeParagraph();
            // Empty lines become newlines at the front of the next paragraph, whatever its kind:
            // "abc", "", "def" gives "abc " and "\ndef ". Those at a topic's end are dropped.
            ++pendingNewlines_;
            return;
        }
        // A leading space marks a line to be kept as it is; a change of kind starts a new
        // paragraph.
        const bool wrap = line.front() != ' ';
        if (paragraphOpen_ && paragraph_.wrap != wrap) closeParagraph();
        if (!paragraphOpen_) {
            paragraph_ = HelpParagraph{std::string(std::size_t(pendingNewlines_), '\n'), wrap};
            paragraph_.text.reserve(paragraph_.text.size() + sizeFrom(line, wrap));
            paragraphOpen_ = true;
            pendingNewlines_ = 0;
        }
        if (!scanLinks(line, topicText_, paragraph_.text)) return;
        // Added after the last line too, and counted in the offsets of later references.
        paragraph_.text += wrap ? ' ' : '\n';
    }

    // What a paragraph that opens with `first` holds at most, from its lines ahead: its room
    // is taken at once, so that a large one is not moved again and again as it grows.
    std::size_t sizeFrom(std::string_view first, bool wrap) const {
        std::size_t size = first.size() + 1;
        // A copy with a position of its own, so that looking ahead neither consumes lines nor
        // moves the number used in error messages.
        SourceLines ahead = lines_;
        std::string_view line;
        while (ahead.next(line) && !line.empty() && line.front() != '.' &&
               line.front() != END_OF_TEXT && (line.front() != ' ') == wrap)
            size += line.size() + 1;
        return size;
    }

    // Adds the line as shown to `shown`, recording each {Text} or {Text:Name} at its
    // place in the topic's text, which starts `base` bytes before `shown`.
    bool scanLinks(std::string_view line, std::size_t base, std::string& shown) {
        // With base 0 and nothing shown yet, "See {Copy:copyCmd} now" is shown as "See Copy now",
        // with a reference at offset 5, length 4, waiting for the name copyCmd.
        std::size_t i = 0;
        while (i < line.size()) {
            if (line[i] != '{') {
                const std::size_t brace = std::min(line.find('{', i), line.size());
                shown.append(line.substr(i, brace - i));
                i = brace;
                continue;
            }
            // A doubled brace stands for one shown brace. A closing brace outside a reference
            // needs no doubling.
            if (i + 1 < line.size() && line[i + 1] == '{') {
                shown += '{';
                i += 2;
                continue;
            }
            std::string text;
            std::string name;
            bool aliased = false;
            bool closed = false;
            for (++i; i < line.size() && !closed;) {
                const char c = line[i];
                // Inside a reference "}}" and "::" each stand for one character. So "{Text}}" at
                // the end of a line is not closed: its two braces are read as text.
                const bool doubled = i + 1 < line.size() && line[i + 1] == c;
                if ((c == '}' || c == ':') && doubled) {
                    (aliased ? name : text) += c;
                    i += 2;
                } else if (c == '}') {
                    closed = true;
                    ++i;
                } else if (c == ':' && !aliased) {
                    aliased = true;
                    ++i;
                } else {
                    (aliased ? name : text) += c;
                    ++i;
                }
            }
            if (!closed) return fail("A cross-reference is not closed on its line.");
            if (text.empty()) return fail("A cross-reference shows no text.");
            // Taken before the spaces are replaced. Names hold no spaces, so a reference whose
            // text has one needs a name after a colon to lead anywhere.
            const std::string target = aliased ? std::string(trimmed(name)) : text;
            for (char& c : text)
                if (c == ' ') c = LINK_SPACE;
            HelpTopic& topic = file_.topics.back();
            // Must precede the append below, since the size of `shown` is still the 0-based place
            // where the reference starts.
            topic.crossRefs.push_back({-1, base + shown.size() + 1, uint8_t(text.size())});
            pending_.push_back({file_.topics.size() - 1, topic.crossRefs.size() - 1, target});
            shown += text;
        }
        return true;
    }

    // Lines up to the next topic belong to none.
    void endTopic() {
        closeParagraph();
        pendingNewlines_ = 0;
        inTopic_ = false;
    }

    void closeParagraph() {
        if (!paragraphOpen_) return;
        // The size is read before the move, which leaves the text unspecified.
        topicText_ += paragraph_.text.size();
        file_.topics.back().paragraphs.push_back(std::move(paragraph_));
        paragraph_ = HelpParagraph{};
        paragraphOpen_ = false;
    }

    // A name that no topic defines is no error: its reference gets -1. Otherwise the target is a
    // help context, not a position in `topics`.
    void resolveLinks() {
        for (const auto& link : pending_) {
            const auto defined = names_.find(link.name);
            file_.topics[link.topic].crossRefs[link.crossRef].target =
                defined == names_.end() ? -1 : defined->second;
        }
    }

    // Only the first problem is kept. The result is false so that a caller can report and return
    // in one statement.
    bool fail(const std::string& problem) {
        if (!error_)
            error_ = "\n The help file has an error in line " + std::to_string(lines_.number()) +
                     ":\n " + problem;
        return false;
    }

    // With an empty index, each lookup falls through to the message.
    HelpFile refused() const {
        HelpFile file;
        file.fallback = messageTopic(*error_);
        return file;
    }

    SourceLines lines_;
    HelpFile file_;
    std::unordered_map<std::string, int> names_;
    std::vector<PendingLink> pending_;
    // A plain member and a flag: GCC takes an optional of it for uninitialised.
    HelpParagraph paragraph_;
    bool paragraphOpen_ = false;
    std::size_t topicText_ = 0;  // bytes of the current topic's finished paragraphs
    int pendingNewlines_ = 0;
    // One below the first number, because the counter is raised before it is used.
    int counter_ = FIRST_COUNTED_CONTEXT - 1;
    bool inTopic_ = false;
    std::optional<std::string> error_;
};

}  // namespace

HelpFile readTextHelp(std::string_view bytes) { return TextHelpReader(bytes).read(); }
