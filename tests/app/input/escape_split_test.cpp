/*
 * Checks how splitAfterLoneEscape() cuts pending input that opens with two escapes into separate
 * keys, given the sequences a terminal is known to send. Every case is a row of one table, run by
 * a single parameterised test.
 */
#include "app/input/escape_split.h"

#include <gtest/gtest.h>

namespace {

// Some literals are split because a hex escape takes in every hex digit after it: "\x1bc" would be
// one character. The bare "\x1b[" and "\x1bO" are keys too, yet also open longer ones.
const std::vector<std::string> KNOWN{"\x1b[17~",
                                     "\x1b[1;3A",
                                     "\x1bOH",
                                     "\x1b[",
                                     "\x1bO",
                                     "\x1b"
                                     "c",
                                     "\x1b"
                                     "x"};

struct Case {
    const char* name;
    std::string pending;
    // Empty where no split can be given: the input is unfinished or has no second escape.
    std::optional<std::vector<std::string>> keys;
};

class SplitAfterLoneEscape : public testing::TestWithParam<Case> {};

TEST_P(SplitAfterLoneEscape, GivesEveryKeyOrWaits) {
    EXPECT_EQ(splitAfterLoneEscape(GetParam().pending, KNOWN), GetParam().keys);
}

using Keys = std::vector<std::string>;

// In "\x1b\x1b[M OMa" the three bytes after "[M" are a space, O and M, so only `a` is a key of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitAfterLoneEscape,
    testing::Values(
        Case{"EscThenAltC",
             "\x1b\x1b"
             "c",
             Keys{"\x1b",
                  "\x1b"
                  "c"}},
        Case{"EscThenF6", "\x1b\x1b[17~", Keys{"\x1b", "\x1b[17~"}},
        Case{"EscThenAltUpThenText", "\x1b\x1b[1;3Aab", Keys{"\x1b", "\x1b[1;3A", "a", "b"}},
        Case{"ThreeEscs", "\x1b\x1b\x1b", Keys{"\x1b", "\x1b", "\x1b"}},
        Case{"EscThenAnUnknownSequenceThenAKey", "\x1b\x1b[99~\x1bOH",
             Keys{"\x1b", "\x1b[99~", "\x1bOH"}},
        Case{"EscThenEscBeforeALetterNoKeyStartsWith", "\x1b\x1bq", Keys{"\x1b", "\x1b", "q"}},
        Case{"EscThenAWideCharacter", "\x1b\x1b\xc3\xa4", Keys{"\x1b", "\x1b", "\xc3\xa4"}},
        Case{"TheRestOfF6StillOnItsWay", "\x1b\x1b[1", std::nullopt},
        Case{"HalfACharacter", "\x1b\x1b\xc3", std::nullopt},
        Case{"AnUnknownSequenceUnfinished", "\x1b\x1b[99", std::nullopt},
        // A mouse report is one input; X11's three raw bytes may look like anything.
        Case{"EscThenSgrPress", "\x1b\x1b[<0;47;25M", Keys{"\x1b", "\x1b[<0;47;25M"}},
        Case{"EscThenX11Press", "\x1b\x1b[M OMa", Keys{"\x1b", "\x1b[M OM", "a"}},
        Case{"AnX11ReportUnfinished", "\x1b\x1b[M O", std::nullopt},
        Case{"NoSecondEsc", "\x1b[17~", std::nullopt}, Case{"ALoneEsc", "\x1b", std::nullopt}),
    [](const testing::TestParamInfo<Case>& test) { return test.param.name; });

}  // namespace
