// The journal's lines as text: the digest that names a file, the JSON written and read
// back, and the time with its offset.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "journal/journal_events.h"
#include "journal/json_line.h"
#include "journal/json_text.h"
#include "journal/sha256.h"

namespace {

using journal::JsonObject;
using journal::parseJsonObject;

TEST(Sha256, GivesTheStandardsDigests) {
    const struct {
        std::string message;
        const char* digest;
    } vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
         "m"
         "nopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // 55, 56 and 64 bytes: the length fits after the padding byte, or needs a block of
        // its own.
        {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
        {std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
        {std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
    };
    // A block has 64 bytes, and the padding takes one byte and the length eight. So 55 + 1 + 8
    // fills one block exactly, 56 spills into a second, and 64 leaves the padding a block to
    // itself.
    for (const auto& v : vectors) {
        EXPECT_EQ(journal::sha256Hex(v.message), v.digest) << v.message.size() << " bytes";
    }
}

TEST(Sha256, InPiecesIsTheDigestOfTheWhole) {
    std::string message;
    // The sum wraps at 256, and as 7 is odd the first 256 bytes take each byte value once. The 300
    // bytes make four whole blocks and 44 bytes over.
    for (int i = 0; i < 300; ++i) message += char(i * 7);
    // The cuts lie where buffering between updates can go wrong: an empty first piece, both sides
    // of the padding limit, a block filled exactly, one byte left over after a block, and a single
    // byte for the second update.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{55}, std::size_t{56},
                                  std::size_t{64}, std::size_t{65}, std::size_t{299}}) {
        journal::Sha256 hash;
        hash.update(std::string_view(message).substr(0, cut));
        hash.update(std::string_view(message).substr(cut));
        EXPECT_EQ(hash.hexDigest(), journal::sha256Hex(message)) << "cut at " << cut;
    }
}

// What is written reads back as it was, whatever the bytes; what is not UTF-8 becomes U+FFFD.
TEST(JsonText, EveryValueReadsBackAndTheLineStaysOneLineOfText) {
    // Bad UTF-8 is replaced byte by byte, not once per sequence: the two bytes of the cut sequence
    // give two U+FFFD, and the three of the encoded surrogate give three.
    const struct {
        std::string value;
        std::string readBack;
    } cases[] = {
        {"plain /home/op/tables/lid.ctm", "plain /home/op/tables/lid.ctm"},
        {"quote \" backslash \\ slash /", "quote \" backslash \\ slash /"},
        {"new\nline\rreturn\ttab", "new\nline\rreturn\ttab"},
        {std::string("nul\0bell\x07"
                     "esc\x1b[2J del\x7f",
                     19),
         std::string("nul\0bell\x07"
                     "esc\x1b[2J del\x7f",
                     19)},
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\xa7",
         "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\xa7"},
        {"latin1 \xe9t\xe9", "latin1 \xef\xbf\xbdt\xef\xbf\xbd"},
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong \xc0\xaf surrogate \xed\xa0\x80",
         "overlong \xef\xbf\xbd\xef\xbf\xbd surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        // The number after the text shows that the string ended where it should and did not run
        // into the next member.
        const std::string line = JsonObject().text("v", c.value).number("n", -42).json();
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        for (const char byte : line)
            EXPECT_GE(static_cast<unsigned char>(byte), 0x20) << "a control byte in " << line;
        const auto members = parseJsonObject(line);
        ASSERT_TRUE(members) << line;
        EXPECT_EQ(members->at("v").text, c.readBack) << line;
        // Numbers are handed back as the text they were written in, so the caller converts them.
        EXPECT_EQ(members->at("n").text, "-42");
    }
}

TEST(JsonLine, RefusesWhatIsNoSingleWellFormedObject) {
    // Each entry breaks one rule, and the parser must refuse the whole line, not return the
    // members it read before the fault. The journal reader relies on this to tell a torn line from
    // a whole one.
    const std::string refused[] = {
        "",
        "garbage",
        "[1,2]",
        R"({"a":1)",                          // cut off
        R"({"a":1}{"b":2})",                  // two glued
        R"({"a":1,"a":2})",                   // a key twice
        R"({"a":01})",                        // a leading zero
        R"({"a":1.})",                        // no fraction digits
        R"({"a":"\x"})",                      // no such escape
        R"({"a":"\ud800"})",                  // a lone surrogate
        std::string("{\"a\":\"x\0y\"}", 11),  // a raw NUL in a string
        "{\"a\":\"tab\there\"}",              // a raw control byte
        R"({"a":tru})",
        std::string(40, '{') + std::string(40, '}'),  // nested past any journal
    };
    for (const std::string& line : refused) EXPECT_FALSE(parseJsonObject(line)) << line;
    // Spaces around the object are allowed, unlike a second object behind it.
    const auto nested =
        parseJsonObject(R"( {"s":{"x":[1,{"y":null}],"z":"\u00e9\ud83d\udd27"},"b":false} )");
    ASSERT_TRUE(nested);
    // An object as a value is accepted and marked Nested.
    EXPECT_EQ(nested->at("s").kind, journal::JsonValue::Kind::Nested);
    EXPECT_EQ(nested->at("b").text, "false");
    // The surrogate pair joins into one character: 0x10000 + (0x3d << 10) + 0x127 = 0x1F527, which
    // takes four bytes in UTF-8.
    EXPECT_EQ(parseJsonObject(R"({"z":"\u00e9\ud83d\udd27"})")->at("z").text,
              "\xc3\xa9\xf0\x9f\x94\xa7");
}

class LocalTime : public testing::Test {
protected:
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void zone(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        // Setting the variable is not enough: localtime_r need not look at TZ again by itself, so
        // tzset() follows.
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(LocalTime, NamesItsOffsetFromUtc) {
    // 2027-01-02 12:19:02.045 UTC
    const auto when =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1798892342045));
    // In a POSIX TZ string the sign is reversed, positive meaning west of Greenwich. So "-5:30" is
    // written as +05:30 and turns 12:19 into 17:49, while "3:30" gives 08:49. Spelling the offsets
    // out makes the test independent of the installed zone files.
    const struct {
        const char* tz;
        const char* text;
    } zones[] = {
        {"UTC0", "2027-01-02T12:19:02.045+00:00"},
        {"<+0530>-5:30", "2027-01-02T17:49:02.045+05:30"},
        {"<-0330>3:30", "2027-01-02T08:49:02.045-03:30"},
    };
    for (const auto& z : zones) {
        zone(z.tz);
        EXPECT_EQ(journal::localTimeText(when), z.text) << z.tz;
        // Read back in any zone, it is the same moment.
        zone("<+1100>-11");
        // The zone is now eleven hours ahead of UTC, so a reader that used local time instead of
        // the offset in the text would miss the moment by hours.
        EXPECT_EQ(journal::timeOfText(z.text), when) << z.text;
    }
    // Only the form that localTimeText writes is taken. These lack the milliseconds, have a month
    // 13, use Z for the offset, put a space for the T or have a letter in the offset; the empty
    // text is refused too.
    for (const char* refused : {"", "2027-01-02T12:19:02+00:00", "2027-13-02T12:19:02.045+00:00",
                                "2027-01-02T12:19:02.045Z", "2027-01-02 12:19:02.045+00:00",
                                "2027-01-02T12:19:02.045+0a:00"})
        EXPECT_FALSE(journal::timeOfText(refused)) << refused;
}

}  // namespace
