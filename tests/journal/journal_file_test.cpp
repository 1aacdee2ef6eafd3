// The journal on disk: whole lines under a kill and beside a second writer, the rotation,
// and the places where it cannot be written, none of which holds the writer up.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "journal/journal.h"
#include "journal/journal_file.h"
#include "journal/json_line.h"
#include "tests/data/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

using journal::appendJournalLine;

// Without the empty lines: a writer that finds another's line half-way through its
// write ends that line before its own, and readers pass over the empty line it makes.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        if (end > from) lines.push_back(text.substr(from, end - from));
    if (from < text.size()) lines.push_back(text.substr(from));  // no newline: torn
    return lines;
}

// A line of the size the console writes, naming its writer and its number.
std::string lineOf(int writer, int number) {
    return journal::JsonObject()
               .text("time", "2027-01-02T12:00:00.000+00:00")
               .number("writer", writer)
               .number("number", number)
               .text("padding", std::string(180 + number % 97, 'p'))
               .json() +
           "\n";
}

// A child that appends lines until it is told to stop or killed.
pid_t startWriter(const std::string& path, int writer, int lines) {
    const pid_t child = fork();
    if (child == 0) {
        for (int i = 0; lines < 0 || i < lines; ++i)
            if (!appendJournalLine(path, lineOf(writer, i)).ok()) _exit(1);
        _exit(0);
    }
    return child;
}

// One write(2) a line: a kill between two lines leaves both whole. Linux may still end a
// write that spans two pages of the file between them when SIGKILL comes at that instant;
// such a line is the killed writer's last, and the next writer's line stands on its own.
TEST(JournalFile, AWriterKilledAtAnyMomentLeavesWholeLines) {
    TempDir dir;
    const std::string path = dir.pathOf("journal");
    constexpr int ROUNDS = 20;
    for (int round = 0; round < ROUNDS; ++round) {
        const pid_t writer = startWriter(path, round, -1);
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round % 7));
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
    }
    ASSERT_TRUE(appendJournalLine(path, lineOf(ROUNDS, 0)).ok());
    const std::vector<std::string> lines = linesOf(dir.read("journal").value_or(""));
    ASSERT_GT(lines.size(), std::size_t{ROUNDS});
    EXPECT_EQ(lines.back() + "\n", lineOf(ROUNDS, 0));
    int cut = 0;
    for (const std::string& line : lines) {
        if (journal::parseJsonObject(line)) continue;
        ++cut;
        EXPECT_EQ(line.rfind("{\"time\":\"2027", 0), 0u) << "not a line cut short: " << line;
    }
    EXPECT_LE(cut, 1) << "more than a rare cut line";
}

TEST(JournalFile, TwoWritersInterleaveWholeLinesAndLoseNone) {
    TempDir dir;
    const std::string path = dir.pathOf("journal");
    constexpr int LINES = 2000;
    const pid_t first = startWriter(path, 1, LINES);
    const pid_t second = startWriter(path, 2, LINES);
    for (const pid_t writer : {first, second}) {
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::map<int64_t, std::vector<int64_t>> numbers;  // by writer, in the file's order
    for (const std::string& line : linesOf(dir.read("journal").value_or(""))) {
        const auto members = journal::parseJsonObject(line);
        ASSERT_TRUE(members) << "a torn line: " << line;
        numbers[std::stoll(members->at("writer").text)].push_back(
            std::stoll(members->at("number").text));
    }
    for (const int writer : {1, 2}) {
        ASSERT_EQ(numbers[writer].size(), std::size_t(LINES)) << "writer " << writer;
        for (int i = 0; i < LINES; ++i) EXPECT_EQ(numbers[writer][std::size_t(i)], i);
    }
}

TEST(JournalFile, RotatesOnceItsSizeIsReachedKeepingOneGenerationBefore) {
    TempDir dir;
    const std::string path = dir.pathOf("journal");
    const std::string line = lineOf(0, 0);
    const uint64_t limit = 3 * line.size();
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(appendJournalLine(path, line, limit).ok());
    // 3 lines, then the 4th rotates: 3 + 3 + 1; the first three are gone.
    EXPECT_EQ(dir.read("journal"), line);
    EXPECT_EQ(dir.read("journal.1"), line + line + line);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"journal", "journal.1"}));
}

TEST(JournalFile, TwoWritersRotatingTogetherKeepWholeLines) {
    TempDir dir;
    const std::string path = dir.pathOf("journal");
    const pid_t writers[] = {fork(), 0};
    if (writers[0] == 0) {
        for (int i = 0; i < 1500; ++i) appendJournalLine(path, lineOf(1, i), 16 * 1024);
        _exit(0);
    }
    for (int i = 0; i < 1500; ++i) appendJournalLine(path, lineOf(2, i), 16 * 1024);
    waitpid(writers[0], nullptr, 0);
    for (const char* name : {"journal", "journal.1"}) {
        const std::string text = dir.read(name).value_or("");
        EXPECT_LE(text.size(), 16u * 1024 + 2 * lineOf(0, 96).size()) << name;
        for (const std::string& line : linesOf(text))
            EXPECT_TRUE(journal::parseJsonObject(line)) << name << ": " << line;
    }
}

// Each is refused with its reason, at once: nothing waits for a reader of a pipe.
TEST(JournalFile, WhatCannotTakeALineIsRefusedWithoutWaiting) {
    TempDir dir;
    dir.write("frozen", "kept as it is\n");
    ASSERT_EQ(chmod(dir.pathOf("frozen").c_str(), 0444), 0);
    ASSERT_EQ(mkfifo(dir.pathOf("pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/tty", dir.pathOf("terminal").c_str()), 0);
    ASSERT_EQ(mkdir(dir.pathOf("folder").c_str(), 0700), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.pathOf("pipe"), "a named pipe"},
        {dir.pathOf("terminal"), "a device"},
        {"/dev/null", "a device"},
        {dir.pathOf("folder"), "a folder"},
        {dir.pathOf("gone/journal"), "the folder does not exist"},
        {dir.pathOf("frozen"), "the file is read-only"},
    };
    for (const auto& c : cases) {
        const Status written = appendJournalLine(c.path, lineOf(0, 0));
        EXPECT_FALSE(written.ok()) << c.path;
        EXPECT_NE(written.detail.find(c.reason), std::string::npos) << written.detail;
        EXPECT_EQ(written.detail.rfind(c.path, 0), 0u) << written.detail;
    }
    EXPECT_EQ(dir.read("frozen"), "kept as it is\n");
}

// The disk fills amid a line: it is said, and the next line, once there is room, stands
// on a line of its own rather than behind the torn one.
TEST(JournalFile, ALineCutShortByAFullDiskDoesNotSwallowTheNext) {
    TempDir dir;
    const std::string path = dir.pathOf("journal");
    const std::string first = lineOf(1, 1);
    ASSERT_TRUE(appendJournalLine(path, first).ok());
    {
        const FileSizeLimit full(first.size() + 10);
        const Status cut = appendJournalLine(path, lineOf(2, 2));
        EXPECT_FALSE(cut.ok());
        EXPECT_NE(cut.detail.find("the disk is full: the line was cut short"), std::string::npos)
            << cut.detail;
        const Status refused = appendJournalLine(path, lineOf(3, 3));
        EXPECT_NE(refused.detail.find("the disk is full"), std::string::npos) << refused.detail;
    }
    ASSERT_TRUE(appendJournalLine(path, lineOf(4, 4)).ok());
    const auto lines = linesOf(dir.read("journal").value_or(""));
    ASSERT_EQ(lines.size(), 3u) << dir.read("journal").value_or("");
    EXPECT_EQ(lines[0] + "\n", first);
    EXPECT_FALSE(journal::parseJsonObject(lines[1])) << "the torn line: " << lines[1];
    EXPECT_EQ(lines[2] + "\n", lineOf(4, 4));
}

TEST(Journal, KeepsTheFirstFailureToBeSaidOnceAndCountsTheLinesLost) {
    TempDir dir;
    journal::Journal log;
    EXPECT_FALSE(log.write(log.record("start"))) << "no journal named: nothing written";
    EXPECT_EQ(log.takeNewProblem(), "");
    log.open(dir.pathOf("gone/journal"));
    EXPECT_FALSE(log.write(log.record("start")));
    EXPECT_FALSE(log.write(log.record("end")));
    const std::string problem = log.takeNewProblem();
    EXPECT_NE(problem.find("the folder does not exist"), std::string::npos) << problem;
    EXPECT_EQ(log.takeNewProblem(), "") << "said once";
    EXPECT_EQ(log.firstProblem(), problem);
    EXPECT_EQ(log.linesLost(), 2u);
}

}  // namespace
