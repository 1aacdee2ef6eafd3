// What the journal says the controller holds: the last well-formed download line to the
// device, whatever else the journal holds.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "journal/journal.h"
#include "journal/journal_events.h"
#include "journal/journal_reader.h"
#include "tests/support/temp_dir.h"

namespace {

using journal::DownloadFacts;
using journal::lastDownloadIn;
using journal::Outcome;

const std::string DEVICE = "/dev/ttyUSB0";
// As long as a SHA-256 digest in hex, and the 64 that the short digest case cuts out further down.
const std::string DIGEST(64, 'a');

// Builds the line with the journal's own eventRecord and addDownload, so the reader is tested
// against what the writer really produces. The quote in the user's name and the newline in the
// failure's cause are there because both must be escaped in JSON.
std::string downloadLine(const std::string& project, int checksum, bool ok,
                         const std::string& device = DEVICE) {
    journal::JsonObject record = journal::eventRecord(
        journal::EVENT_DOWNLOAD, {"op\"erator", "COM1", device},
        std::chrono::system_clock::time_point(std::chrono::seconds(1798892342)));
    // The mode and the edited flag are fixed, as the malformed cases below look for their text in
    // the finished line.
    journal::addDownload(record, DownloadFacts{project, DIGEST, checksum, DifferentTime, true},
                         Outcome{ok, ok ? "" : "Checksum error !\nno reply"});
    return record.json() + "\n";
}

TEST(JournalReader, ReadsBackEveryMemberOfTheDownloadWritten) {
    const auto ok = lastDownloadIn(downloadLine("/p/lid.ctm", 201, true), DEVICE);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->project, "/p/lid.ctm");
    EXPECT_EQ(ok->sha256, DIGEST);
    EXPECT_EQ(ok->checksum, 201);
    EXPECT_EQ(ok->mode, DifferentTime);
    EXPECT_TRUE(ok->edited);
    EXPECT_TRUE(ok->ok);
    EXPECT_EQ(ok->user, "op\"erator");
    EXPECT_EQ(ok->port, "COM1");
    EXPECT_EQ(ok->device, DEVICE);
    // The expected text goes through localTimeText too, since the line holds local time and a
    // literal would hold in one time zone only.
    EXPECT_EQ(ok->time, journal::localTimeText(std::chrono::system_clock::time_point(
                            std::chrono::seconds(1798892342))));
    const auto failed = lastDownloadIn(downloadLine("/p/lid.ctm", 201, false), DEVICE);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->ok);
    EXPECT_EQ(failed->cause, "Checksum error !\nno reply");
}

// Each journal's last well-formed download to DEVICE is the "good" one, or none.
TEST(JournalReader, OnlyWellFormedDownloadLinesCount) {
    // The project's name tells which line was picked: a damaged line that was accepted would show
    // up as "bad".
    const std::string good = downloadLine("good", 1, true);
    std::string missingMember = downloadLine("bad", 2, true);
    // The lengths given to replace() match the text searched for, here 14 characters. Should the
    // writer's format change so that find() fails, replace() throws and the test fails instead of
    // passing on an undamaged line.
    missingMember.replace(missingMember.find("\"edited\":true,"), 14, "");
    std::string bigChecksum = downloadLine("bad", 2, true);
    // 256 is the first value that does not fit in a byte.
    bigChecksum.replace(bigChecksum.find("\"checksum\":2"), 12, "\"checksum\":256");
    std::string shortDigest = downloadLine("bad", 2, true);
    shortDigest.replace(shortDigest.find(DIGEST), 64, "abc");
    std::string otherMode = downloadLine("bad", 2, true);
    otherMode.replace(otherMode.find("Different time"), 14, "Sideways");
    // The cut also takes the newline off, so whatever is appended to this piece lands on the same
    // line.
    const std::string torn = downloadLine("bad", 2, true).substr(0, 150);
    // Damaged lines mostly stand after the good one, so they must be passed over on the way back
    // to it. The last row shows that a failed download still counts as the last one.
    const struct {
        const char* what;
        std::string journal;
        const char* project;  // nullptr: none counts
    } cases[] = {
        {"an empty journal", "", nullptr},
        {"garbage", "\x01\x02 garbage \xff\xfe\n{{{{\n", nullptr},
        {"NUL bytes around it", std::string("\0\0\0\n", 4) + good + std::string("\0\0", 2), "good"},
        {"a torn last line", good + torn, "good"},
        {"a line glued behind a torn one", torn + good, "good"},
        {"another program's lines",
         "Jan  2 12:00:01 host cron[42]: (root) CMD (run)\n" + good +
             R"({"event":"download","device":"/dev/ttyUSB0"})"
             "\n",
         "good"},
        {"a download to another device", good + downloadLine("other", 3, true, "/dev/ttyS0"),
         "good"},
        {"a missing member", good + missingMember, "good"},
        {"a checksum beyond a byte", good + bigChecksum, "good"},
        {"a digest of the wrong length", good + shortDigest, "good"},
        {"an unknown mode", good + otherMode, "good"},
        {"the later of two", downloadLine("first", 1, true) + good, "good"},
        {"a failed download after a good one", good + downloadLine("failed", 9, false), "failed"},
    };
    for (const auto& c : cases) {
        const auto found = lastDownloadIn(c.journal, DEVICE);
        if (!c.project) {
            EXPECT_FALSE(found) << c.what;
        } else {
            ASSERT_TRUE(found) << c.what;
            EXPECT_EQ(found->project, c.project) << c.what;
        }
    }
}

TEST(JournalReader, LooksIntoTheRotatedJournalAndTrustsNothingItCannotRead) {
    TempDir dir;
    const std::string path = dir.pathOf("journal");
    EXPECT_FALSE(journal::lastDownload(path, DEVICE)) << "no journal yet";
    dir.write("journal.1", downloadLine("older", 1, true) + downloadLine("rotated", 2, true));
    // A sound line that is no download, so the search has to go on into journal.1, where the later
    // of the two lines wins.
    dir.write("journal", R"({"time":"x","event":"stop"})"
                         "\n");
    auto found = journal::lastDownload(path, DEVICE);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->project, "rotated");
    dir.write("journal", downloadLine("newer", 3, true));
    EXPECT_EQ(journal::lastDownload(path, DEVICE)->project, "newer");

    // A journal in FILE's place that cannot be read may hold a later download.
    std::remove(path.c_str());
    // The rotated journal still holds a good download at this point, so an empty result shows that
    // the reader did not fall back to it.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    std::string problem;
    EXPECT_FALSE(journal::lastDownload(path, DEVICE, &problem));
    EXPECT_NE(problem.find("a folder"), std::string::npos) << problem;
}

}  // namespace
