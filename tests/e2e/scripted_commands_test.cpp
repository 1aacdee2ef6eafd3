// torvan --download and --send-settings as a production line runs them: no terminal, the
// virtual controller as COM1, the outcome on standard error and in the exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "harness/piped_run.h"
#include "tests/e2e/controller_console.h"
#include "tests/support/trace_lines.h"

namespace e2e {
namespace {

// The length is given because the bytes contain zeros: read as a C string, the text would end at
// the first one and the file would be empty. The two settings differ in their second byte alone,
// and that byte decides which of the two project layouts the console accepts.
const std::string kSameTimeSettings("\x00\x00\x00\x00\x00\x01\x01\x01\x00\x00", 10);
const std::string kDifferentTimeSettings("\x00\x01\x00\x00\x00\x01\x01\x01\x00\x00", 10);

// Entry 0 of macro 1 at X 300, Y 513 with output 1, every other entry 0; every macro
// three steps long.
std::string projectText(bool differentTime) {
    // The header line names the layout, and the entry lines must agree with it: six numbers each
    // for Different time, four for Same time. In the longer form the speeds 7 and 9 follow X and
    // Y.
    std::string text = differentTime ? "QuendarisTorvan_2\r\n" : "QuendarisTorvan_1\r\n";
    text += differentTime ? "300 7 513 9 0 1\r\n" : "300 513 0 1\r\n";
    // Entry 0 is written above, so the loop starts at 1 and brings the total to 510 entries. The
    // ten macro lengths come after them, which makes 521 lines with the header.
    for (int entry = 1; entry < 510; ++entry)
        text += differentTime ? "0 1 0 1 0 0\r\n" : "0 0 0 0\r\n";
    for (int macro = 0; macro < 10; ++macro) text += "3\r\n";
    return text;
}

// Gives each test its own controller and folder, so byte counts start from nothing and no file is
// left from another test. run starts the program against both, and received and the controller's
// last table or settings tell what arrived.
class ScriptedCommand : public testing::Test {
protected:
    // A test that needs a controller with other options replaces this one before it calls run.
    void SetUp() override { controller = startController(); }

    // Asks the controller for its device path at each call, so a controller put in place by the
    // test is the one used. The relative file names in the arguments are looked up in workDir.
    PipedRun run(std::vector<std::string> arguments) {
        LaunchOptions launch{consoleProgram(TORVAN_BIN),
                             std::move(arguments),
                             workDir.path(),
                             {{"TORVAN_COM1", controller->slavePath()}}};
        // A run that has not ended within 30 seconds comes back without an exit status, so a
        // hanging program fails the test and does not block the suite.
        return runPiped(launch, std::chrono::seconds(30));
    }

    // The bytes in the order they arrived, so front() is the command byte that opened the first
    // transfer: 0x08 for a download, 0x13 for settings.
    Bytes received() const { return valuesOf(controller->receivedBytes()); }

    TempDir workDir;
    std::unique_ptr<sim::VirtualController> controller;
};

TEST_F(ScriptedCommand, DownloadSendsTheProjectAndCountsTheBlocks) {
    workDir.write("torvan.stp", kSameTimeSettings);
    workDir.write("job1.dat", projectText(false));
    const PipedRun download = run({"--download", "job1.dat"});
    // Asserted, because the checks on the table below mean nothing after a failed transfer.
    ASSERT_TRUE(endedWith(download, 0));

    const Bytes table = controller->lastTable();
    // 168 blocks of 32 bytes.
    ASSERT_EQ(table.size(), 5376u);
    // The distances travel high byte first: 300 is 0x012C and 513 is 0x0201.
    EXPECT_EQ(Bytes(table.begin(), table.begin() + 4), (Bytes{0x01, 0x2C, 0x02, 0x01}));
    // Macro 1 fills the first 512 bytes of the table, 16 blocks. Its length stands at offset 400
    // and the outputs of its steps begin at 416.
    EXPECT_EQ(table[400], 3) << "the length of macro 1";
    EXPECT_EQ(table[416], 1) << "the output line of its first step";
    EXPECT_EQ(received().front(), 0x08);

    EXPECT_EQ(download.out, "") << "the screen is never opened";
    // Progress from the first block to the last, in order, then the console's message.
    const size_t first = download.err.find("0 of 168 blocks");
    const size_t last = download.err.find("168 of 168 blocks");
    const size_t ok = download.err.find("Download OK.\n");
    ASSERT_NE(first, std::string::npos) << download.err;
    ASSERT_NE(last, std::string::npos) << download.err;
    EXPECT_LT(first, last);
    // The check against npos is needed beside the next one: npos is the largest size_t, so a
    // missing message would pass as coming after the last block.
    EXPECT_NE(ok, std::string::npos) << download.err;
    EXPECT_GT(ok, last);
    EXPECT_FALSE(workDir.exists("torvan.cfg")) << "nothing of the console's is written";
}

// The console's trace of a download reads as the protocol: one line per frame with its
// reply, the blocks counted, the checksum last. The virtual controller's log of the same
// download has the same lines.
TEST_F(ScriptedCommand, TheTraceReadsAsTheProtocolAndTheControllerLogsTheSameLines) {
    const std::string log = workDir.pathOf("controller.log");
    // O_CLOEXEC keeps the descriptor out of the program that run starts. The test owns it and
    // closes it itself, once the controller is gone.
    const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(logFd, 0);
    sim::ControllerOptions options;
    options.verboseFd = logFd;
    // Has to come before run, which reads the device path from whichever controller is in place.
    // This one is built directly, so the test must start it too.
    controller = std::make_unique<sim::VirtualController>(options);
    ASSERT_TRUE(controller->start()) << controller->failure();
    workDir.write("torvan.stp", kSameTimeSettings);
    workDir.write("job1.dat", projectText(false));
    ASSERT_TRUE(endedWith(run({"--trace", "line.trace", "--download", "job1.dat"}), 0));
    // The checksum is the sum of the table's bytes modulo 256. It is taken here because the reset
    // below leaves controller null.
    unsigned sum = 0;
    for (uint8_t byte : controller->lastTable()) sum += byte;
    controller.reset();  // its thread has written its last line
    close(logFd);

    std::vector<std::string> traced;
    // Keeps the lines of sent and received frames. In what traceLines gives, T stands where the
    // time was and D where the duration was, so lines of two runs can be compared as text.
    for (const std::string& line : traceLines(workDir.read("line.trace").value_or("")))
        if (line.rfind("T  TX ", 0) == 0 || line.rfind("T  RX ", 0) == 0) traced.push_back(line);
    // One command, 168 blocks and one checksum, 170 lines. With the command at index 0, traced[n]
    // is block n and traced[169] is the checksum. Asserted, since the indexes below rely on it.
    ASSERT_EQ(traced.size(), 1u + 168 + 1) << testing::PrintToString(traced);
    EXPECT_EQ(traced[0], "T  TX DOWNLOAD  RX 0x37 after D ms  | 08");
    EXPECT_EQ(traced[1].rfind("T  TX BLOCK 1/168 (macro 1)  RX 0x37 after D ms  | 01 2C 02 01 ", 0),
              0u)
        << traced[1];
    // 16 blocks to a macro, so block 17 is the first of macro 2. The ten macros take 160 blocks,
    // and the stored positions follow in the last eight.
    EXPECT_EQ(traced[17].rfind("T  TX BLOCK 17/168 (macro 2)  RX 0x37 after D ms  | ", 0), 0u)
        << traced[17];
    EXPECT_EQ(traced[168].rfind("T  TX BLOCK 168/168 (positions)  RX 0x37 after D ms  | ", 0), 0u)
        << traced[168];
    char checksum[64];
    // The same value twice: once as the checksum told in words, once as the raw byte after the
    // bar.
    std::snprintf(checksum, sizeof checksum, "T  RX CHECKSUM 0x%02X after D ms  | %02X", sum % 256,
                  sum % 256);
    EXPECT_EQ(traced[169], checksum);
    // The controller's log is compared whole, while the console's trace was filtered first, so a
    // further line in the log fails the test.
    EXPECT_EQ(traceLines(workDir.read("controller.log").value_or("")), traced);
}

TEST_F(ScriptedCommand, DownloadOnAnotherPortTakesTheDifferentTimeLayout) {
    workDir.write("torvan.stp", kDifferentTimeSettings);
    workDir.write("job2.dat", projectText(true));
    // COM1 leads to /dev/null and COM3 to the controller, so a table can arrive only if --port was
    // followed. The port's name is given in lower case and has to be accepted.
    LaunchOptions launch{consoleProgram(TORVAN_BIN),
                         {"--port", "com3", "--download", "job2.dat"},
                         workDir.path(),
                         {{"TORVAN_COM1", "/dev/null"}, {"TORVAN_COM3", controller->slavePath()}}};
    const PipedRun download = runPiped(launch, std::chrono::seconds(30));
    ASSERT_TRUE(endedWith(download, 0));
    const Bytes table = controller->lastTable();
    ASSERT_EQ(table.size(), 5376u);
    // table[4] stands on both sides, which leaves the fifth byte unchecked. After it come 7 and 9,
    // the X and Y speeds of entry 0.
    EXPECT_EQ(Bytes(table.begin(), table.begin() + 8),
              (Bytes{0x01, 0x2C, 0x02, 0x01, table[4], 7, 9, 0xFF}));
}

// One way for a run to fail: the files and arguments it starts from, how the controller behaves,
// and what must be seen afterwards on standard error and on the line.
struct Failure {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string settings;  // torvan.stp; empty: none
    std::vector<std::string> arguments;
    sim::Misbehaviour misbehaviour;
    std::string message;       // on standard error
    // Compared for equality, so a byte too many fails the case as surely as one too few. 0 means
    // the run was refused before it sent anything.
    size_t bytesSent;          // what reached the controller
    std::string heading = {};  // where message is a reason: the console's message above it
};

// Found by googletest through the type's namespace. Without it, a failing case would be shown as a
// dump of the object's bytes.
void PrintTo(const Failure& f, std::ostream* out) { *out << f.name; }

// block counts from 0: an answer set for block 100 is given after 101 blocks have been sent.
sim::Misbehaviour blockAnswer(int block, int answer) {
    sim::Misbehaviour m;
    m.blockAnswers[block] = answer;
    return m;
}

sim::Misbehaviour checksum(sim::Checksum sum) {
    sim::Misbehaviour m;
    m.checksum = sum;
    return m;
}

// With no reply to the command byte, the console gives up after that one byte.
sim::Misbehaviour silent() {
    sim::Misbehaviour m;
    m.silent = true;
    return m;
}

// reply is the answer to the settings: 110 is reported as a write error, and 0x00 as no
// confirmation.
sim::Misbehaviour settingsResult(int reply) {
    sim::Misbehaviour m;
    m.settingsResult = reply;
    return m;
}

// A wrong sum's line holds it against the image's own.
TEST_F(ScriptedCommand, TheTraceOfAWrongChecksumGivesTheImagesAndSaysMismatch) {
    controller->setMisbehaviour(checksum(sim::Checksum::Wrong));
    workDir.write("torvan.stp", kSameTimeSettings);
    workDir.write("job1.dat", projectText(false));
    ASSERT_TRUE(endedWith(run({"--trace", "line.trace", "--download", "job1.dat"}), 1));
    // The table itself arrives whole, so the right sum can be worked out from it. The controller
    // answers with that sum plus one, wrapped at 256: for an image sum of 0xFF it would send 0x00.
    unsigned sum = 0;
    for (uint8_t byte : controller->lastTable()) sum += byte;
    const std::vector<std::string> lines = traceLines(workDir.read("line.trace").value_or(""));
    char line[96];
    std::snprintf(line, sizeof line,
                  "T  RX CHECKSUM 0x%02X after D ms, mismatch: the image's is 0x%02X  | %02X",
                  (sum + 1) % 256, sum % 256, (sum + 1) % 256);
    // The whole line must match, with both sums and the raw byte, and not just the word mismatch.
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
        << line << "\n"
        << testing::PrintToString(lines);
}

class ScriptedFailure : public ScriptedCommand, public testing::WithParamInterface<Failure> {};

// Every case gets the same project files and picks among them by its arguments. Only the settings
// file and the controller's behaviour vary.
TEST_P(ScriptedFailure, EndsWithTheConsolesMessageAndExitCode1) {
    const Failure& f = GetParam();
    // An empty string stands for no file at all, which is what SettingsWithoutTheFile needs.
    if (!f.settings.empty()) workDir.write("torvan.stp", f.settings);
    workDir.write("job1.dat", projectText(false));
    workDir.write("job2.dat", projectText(true));
    // The full text is 4643 characters long, so the cut falls inside the entries and the macro
    // lengths are missing altogether.
    workDir.write("cut.dat", projectText(false).substr(0, 2000));
    std::string far = projectText(false);
    far.replace(far.find("300"), 3, "99999");  // more than the image's 16 bits carry
    workDir.write("far.dat", far);
    controller->setMisbehaviour(f.misbehaviour);

    const PipedRun failed = run(f.arguments);
    EXPECT_TRUE(endedWith(failed, 1));
    EXPECT_NE(failed.err.find(f.message), std::string::npos) << failed.err;
    // The line break is part of the search: the heading must end its line, with the reason told
    // apart from it.
    if (!f.heading.empty()) {
        EXPECT_NE(failed.err.find(f.heading + "\n"), std::string::npos) << failed.err;
    }
    EXPECT_EQ(failed.err.find("Download OK."), std::string::npos) << failed.err;
    // The program may have ended before the controller's thread has read the last bytes, so the
    // test waits for them before it counts.
    controller->waitForBytes(f.bytesSent, 1000);
    EXPECT_EQ(received().size(), f.bytesSent);
}

// The byte counts follow from the protocol. A silent controller gets the command byte alone. A
// write error at block 100, counted from 0, comes after 1 + 101 * 32 = 3233 bytes. A wrong
// checksum is seen only after 1 + 5376. Settings are one command byte and six more, 7 in all. The
// settings with step speed 0 differ from kSameTimeSettings in their sixth byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedFailure,
    testing::Values(
        Failure{
            "MissingProject", kSameTimeSettings, {"--download", "none.dat"}, {}, "Load error !", 0},
        Failure{
            "CutProject", kSameTimeSettings, {"--download", "cut.dat"}, {}, "Incorrect file !", 0},
        Failure{"DistanceTheEditorsRefuse",
                kSameTimeSettings,
                {"--download", "far.dat"},
                {},
                "far.dat: line 2: the X distance \"99999\" is outside -65535..65535\n",
                0,
                "Incorrect file !"},
        Failure{"ProjectOfTheOtherMode",
                kSameTimeSettings,
                {"--download", "job2.dat"},
                {},
                "job2.dat: it is a Different time project file, not Same time\n",
                0},
        Failure{"SameTimeProjectUnderDifferentTime",
                kDifferentTimeSettings,
                {"--download", "job1.dat"},
                {},
                "job1.dat: it is a Same time project file, not Different time",
                0},
        Failure{"PortWithoutDevice",
                kSameTimeSettings,
                {"--download", "job1.dat", "--port", "COM2"},
                {},
                "Communication error !\nCheck the connect !\nCOM2: no serial device",
                0},
        Failure{"SilentController",
                kSameTimeSettings,
                {"--download", "job1.dat"},
                silent(),
                "Communication error !\nCheck the connect !\n",
                1},
        Failure{"WriteErrorOnBlock100",
                kSameTimeSettings,
                {"--download", "job1.dat"},
                blockAnswer(100, 110),
                "EEPROM write error !\n",
                1 + 101 * 32},
        Failure{"WrongChecksum",
                kSameTimeSettings,
                {"--download", "job1.dat"},
                checksum(sim::Checksum::Wrong),
                "Checksum error !\n",
                1 + 5376},
        Failure{"SettingsWithoutTheFile",
                "",
                {"--send-settings"},
                {},
                "/torvan.stp: there is no such file\n",
                0,
                "Can't read torvan.stp !"},
        Failure{"StepSpeedTheSetupDialogRefuses",
                std::string("\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00", 10),
                {"--send-settings"},
                {},
                "torvan.stp: the step speed 0 is outside 1..250\n",
                0,
                "Incorrect file !"},
        Failure{"SettingsRefused",
                kSameTimeSettings,
                {"--send-settings"},
                settingsResult(110),
                "EEPROM write error !\n",
                7},
        // No message tells it, and still it is no success.
        Failure{"SettingsAnsweredWithNeither",
                kSameTimeSettings,
                {"--send-settings"},
                settingsResult(0x00),
                "The controller gave no answer that confirms the transfer.\n",
                7}),
    [](const testing::TestParamInfo<Failure>& test) { return std::string(test.param.name); });

TEST_F(ScriptedCommand, SendSettingsSendsTorvanStp) {
    // The file has ten bytes, yet six are sent after the command byte, as the last check shows.
    workDir.write("torvan.stp", std::string("\x01\x00\x01\x01\x00\x05\x06\x07\x01\x01", 10));
    const PipedRun sent = run({"--send-settings"});
    ASSERT_TRUE(endedWith(sent, 0));
    // Compared whole: unlike a download, sending the settings prints no progress.
    EXPECT_EQ(sent.err, "Download OK.\n");
    EXPECT_EQ(sent.out, "");
    EXPECT_EQ(received().front(), 0x13);
    EXPECT_EQ(controller->lastSettings().size(), 6u);
}

TEST_F(ScriptedCommand, UsageErrorsEndWithExitCode2AndSendNothing) {
    // No project file is written for these lines. A missing project would end with exit code 1, so
    // the 2 asked for below shows that the arguments are refused before any file is looked at.
    const std::vector<std::vector<std::string>> lines = {
        {"--download"},
        {"--download", "job1.dat", "--port", "COM5"},
        {"--download", "job1.dat", "--port"},
        {"--port", "COM1"},
        {"--download", "job1.dat", "--send-settings"},
        {"--check", "job1.dat", "--print", "job1.dat"},
        {"--check"},
        {"--port=COM9", "--download", "job1.dat"},
        {"--bogus"},
    };
    for (const auto& arguments : lines) {
        const PipedRun wrong = run(arguments);
        EXPECT_TRUE(endedWith(wrong, 2)) << arguments.front();
        EXPECT_NE(wrong.err.find("torvan --help"), std::string::npos) << wrong.err;
        // One line break means one line: the message, with its pointer to --help, and no usage
        // text after it.
        EXPECT_EQ(std::count(wrong.err.begin(), wrong.err.end(), '\n'), 1) << wrong.err;
    }
    EXPECT_TRUE(received().empty());
}

// A command line is read whole before anything is done: a word it does not know, or a
// value an option does not take, refuses it with exit code 2 and touches no file.
struct RefusedLine {
    std::vector<std::string> arguments;
    const char* said;  // between "torvan: " and " (see torvan --help)"
};

TEST_F(ScriptedCommand, AWrongWordAnywhereRefusesTheLineAndTouchesNoFile) {
    // Most lines put the trace option first. Were it acted on while the rest is still being read,
    // line.trace would exist by the time the wrong word is found.
    const RefusedLine lines[] = {
        {{"--version", "extra"}, "unexpected argument extra"},
        {{"--version=1"}, "--version takes no value"},
        {{"-V", "--bogus"}, "unknown option --bogus"},
        {{"--help=all"}, "--help takes no value"},
        {{"--high-contrast=1"}, "--high-contrast takes no value"},
        {{"--send-settings=COM1"}, "--send-settings takes no value"},
        {{"--trace", "line.trace", "--bogus=1"}, "unknown option --bogus"},
        {{"--trace", "line.trace", "job1.dat"}, "unexpected argument job1.dat"},
        {{"--trace", "line.trace", "--download", "job1.dat", "--port", "COM5"},
         "--port takes COM1 to COM4 or a device path, not COM5"},
        {{"--trace=line.trace", "--check", "job1.dat", "--send-settings"},
         "--download, --send-settings, --check, --print, --held, the runs and --control with a "
         "command are separate runs"},
        {{"--trace=line.trace", "--go-zero", "--stop"},
         "--run-macro, --run-position, --go-zero and --stop are separate runs"},
        {{"--trace=line.trace", "--run-macro", "11"}, "--run-macro takes 1 to 10, not 11"},
        {{"--trace=line.trace", "--run-position=0"}, "--run-position takes 1 to 10, not 0"},
        {{"--trace=line.trace", "--go-zero", "--project", "job1.dat"},
         "--project belongs to --run-macro"},
        {{"--trace=line.trace", "--control", "line.sock", "status"},
         "--control with a command takes no other option"},
        {{"--trace=line.trace", "--control-group", "root"}, "--control-group belongs to --control"},
        {{"--trace=line.trace", "--control", "line.sock", "--control-group", "no-such-group"},
         "--control-group: no group no-such-group"},
        {{"--trace=line.trace", "--control", "line.sock", "--check", "job1.dat"},
         "--control without a command belongs to the console"},
        {{"--held=COM1"}, "--held takes no value"},
        {{"--trace", "line.trace", "--journal"}, "--journal needs a value"},
        {{""}, "an empty argument"},
        {{"-x"}, "unknown option -x"},
    };
    // With valid settings and a valid project in place, the refusal can come only from the command
    // line.
    workDir.write("torvan.stp", kSameTimeSettings);
    workDir.write("job1.dat", projectText(false));
    for (const RefusedLine& line : lines) {
        std::string shown;
        // Quoted, so that the case with an empty argument still shows as '' in a failure's report.
        for (const std::string& word : line.arguments) shown += " '" + word + "'";
        SCOPED_TRACE("torvan" + shown);
        const PipedRun refused = run(line.arguments);
        EXPECT_TRUE(endedWith(refused, 2));
        // Compared whole, so a second complaint or a stray line on standard error fails as well.
        EXPECT_EQ(refused.err, std::string("torvan: ") + line.said + " (see torvan --help)\n");
        EXPECT_EQ(refused.out, "");
        EXPECT_FALSE(workDir.exists("line.trace"));
    }
    EXPECT_TRUE(received().empty());
}

// --help and --version answer, and leave the trace file of the same line alone.
TEST_F(ScriptedCommand, HelpAndVersionTouchNoFile) {
    // The last line also asks for a download of a job1.dat that was not written. It must still end
    // with 0 and send nothing, because the version option decides the run.
    const std::vector<std::vector<std::string>> lines = {
        {"--trace", "line.trace", "--version"},
        {"--version", "--trace=line.trace"},
        {"--trace", "line.trace", "--help"},
        {"--high-contrast", "-V", "--download", "job1.dat", "--trace", "line.trace"},
    };
    workDir.write("line.trace", "an earlier run\n");
    for (const auto& arguments : lines) {
        SCOPED_TRACE(arguments.front() + " " + arguments[1]);
        // TORVAN_TRACE names the same file as --trace, so both ways of asking for a trace are
        // tried in one run.
        LaunchOptions launch{consoleProgram(TORVAN_BIN),
                             arguments,
                             workDir.path(),
                             {{"TORVAN_COM1", controller->slavePath()},
                              {"TORVAN_TRACE", workDir.pathOf("line.trace")}}};
        const PipedRun answered = runPiped(launch, std::chrono::seconds(30));
        EXPECT_TRUE(endedWith(answered, 0));
        // The lines without --help all ask for the version.
        const bool help =
            std::find(arguments.begin(), arguments.end(), "--help") != arguments.end();
        if (help) {
            EXPECT_EQ(answered.out.rfind("Usage: torvan", 0), 0u) << answered.out;
        } else {
            EXPECT_EQ(answered.out, std::string("torvan ") + TORVAN_VERSION + "\n");
        }
        EXPECT_EQ(answered.err, "");
        // The earlier text must be exactly what is left, which rules out a file that was emptied
        // as well as one that was added to.
        EXPECT_EQ(workDir.read("line.trace"), "an earlier run\n");
    }
    EXPECT_TRUE(received().empty());
}

// Names and values from outside reach the terminal the command line writes to as the screen
// shows them: an ESC or BEL in a file name, a port or a device is a visible character, never
// a control that sets the window's title. Off a UTF-8 locale each is a '?'.
struct ShownName {
    // Used as the test's name: letters and digits, no repeats.
    const char* name;
    std::vector<std::string> arguments;
    Environment environment;
    // Selects the one stream in which shown is looked for. Control bytes are looked for in both.
    bool toStandardOutput;
    std::string shown;
};

void PrintTo(const ShownName& c, std::ostream* out) { *out << c.name; }

// ESC ] 0 ; text BEL is the sequence by which a terminal takes a new window title, here placed
// inside a file name.
const std::string kTitleName = "a\x1b]0;owned\x07.dat";
// The visible signs are the Unicode control pictures, found at U+2400 plus the control's own code:
// ESC is 0x1B, hence U+241B, and BEL is 0x07, hence U+2407.
const std::string kShownTitleName = "a\u241B]0;owned\u2407.dat";

// Uses the two strings above, which must stay above it: objects like these in one file are
// initialised in the order they are defined.
const ShownName shownNames[] = {
    {"Check", {"--check", kTitleName}, {}, true, kShownTitleName + ": a Same time project\n"},
    {"CheckOfAMissingFile", {"--check", "b\x1b[2J.dat"}, {}, false, "b\u241B[2J.dat"},
    {"Print", {"--print", kTitleName}, {}, true, kShownTitleName + ": a Same time project\n"},
    {"Download", {"--download", kTitleName}, {}, false, kShownTitleName + " (Same time) to COM1\n"},
    {"Port", {"--download", kTitleName, "--port", "COM\x07"}, {}, false, "not COM\u2407 ("},
    {"PortDevice",
     {"--send-settings", "--port", "/dev/\x1b[31mnone"},
     {},
     false,
     "/dev/\u241B[31mnone"},
    {"UnknownOption", {"--\x1b]0;x\x07"}, {}, false, "unknown option --\u241B]0;x\u2407 ("},
    {"Trace",
     {"--trace", "none\x1b[2J/line.trace", "--send-settings"},
     {},
     false,
     "none\u241B[2J/line.trace"},
    {"HelpDevices",
     {"--help"},
     {{"TORVAN_COM2", "/dev/tty\x1b]0;x\x07"}},
     true,
     "/dev/tty\u241B]0;x\u2407"},
    {"CheckInTheCLocale",
     {"--check", kTitleName},
     {{"LANG", "C"}},
     true,
     "a?]0;owned?.dat: a Same time project\n"},
};

class ScriptedNames : public ScriptedCommand, public testing::WithParamInterface<ShownName> {};

TEST_P(ScriptedNames, ReachTheTerminalWithTheirControlsMadeVisible) {
    const ShownName& c = GetParam();
    workDir.write("torvan.stp", kSameTimeSettings);
    // The file is really created under the name with the control bytes, so a case can get as far
    // as a successful check or download.
    workDir.write(kTitleName, projectText(false));
    LaunchOptions launch{consoleProgram(TORVAN_BIN),
                         c.arguments,
                         workDir.path(),
                         {{"TORVAN_COM1", controller->slavePath()}}};
    // Added after COM1, so a case can set a further device or another locale and still have the
    // controller on its port.
    launch.environment.insert(launch.environment.end(), c.environment.begin(), c.environment.end());
    const PipedRun ran = runPiped(launch, std::chrono::seconds(30));
    // Some of these runs succeed and others are refused, so the test asks that the program ended
    // and leaves the exit code open.
    ASSERT_TRUE(ran.status) << "still running";
    const std::string& where = c.toStandardOutput ? ran.out : ran.err;
    EXPECT_NE(where.find(c.shown), std::string::npos) << where;
    // Line breaks are the one control allowed. The byte is taken as unsigned because the UTF-8
    // bytes of the visible signs lie above 0x7F: as a signed char, 0xE2 would be -30 and count as
    // a control.
    for (const std::string* text : {&ran.out, &ran.err})
        EXPECT_EQ(std::count_if(text->begin(), text->end(),
                                [](unsigned char byte) { return byte < 0x20 && byte != '\n'; }),
                  0)
            << *text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptedNames, testing::ValuesIn(shownNames),
                         [](const auto& test) { return std::string(test.param.name); });

// Where --trace and TORVAN_TRACE may send the trace: a plain file, /dev/null, or standard
// error off a terminal. Anything else is refused at once, before a byte goes out.
using Line = sim::VirtualController;

// A place to send the trace and what must come of it: either the trace arrives there, or the run
// is refused with the given reason.
struct TraceTargetCase {
    const char* name;
    // A function, since the folder and the controller's device exist only once the test runs. The
    // test calls it twice, so it must stand being repeated. A plain pointer is enough, as the
    // lambdas capture nothing.
    std::string (*make)(const TempDir&, const Line&);  // the path
    const char* refusal;                               // nullptr: the trace goes there
};

void PrintTo(const TraceTargetCase& c, std::ostream* out) { *out << c.name; }

// Gives the lambdas a std::string to return. With a bare literal they would return const char* and
// not convert to the type of make.
std::string fixedPath(const char* path) { return path; }

// The cases with nullptr must end well with the trace written. The others must be refused with
// their reason and without a byte sent.
const TraceTargetCase traceTargets[] = {
    {"NewFile", [](const TempDir& d, const Line&) { return d.pathOf("line.trace"); }, nullptr},
    {"ExistingFile",
     [](const TempDir& d, const Line&) {
         // Puts an earlier line in the file, which the test then expects to find still at its
         // start.
         d.write("line.trace", "an earlier run\n");
         return d.pathOf("line.trace");
     },
     nullptr},
    {"DevNull", [](const TempDir&, const Line&) { return fixedPath("/dev/null"); }, nullptr},
    {"StandardErrorOffATerminal",
     [](const TempDir&, const Line&) { return fixedPath("/dev/stderr"); }, nullptr},
    {"NamedPipe",
     [](const TempDir& d, const Line&) {
         const std::string path = d.pathOf("pipe");
         // EEXIST is no failure: the second pass of the test finds the pipe that the first one
         // made.
         if (mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) ADD_FAILURE() << "mkfifo";
         return path;
     },
     "it is a named pipe, not a file"},
    {"Directory", [](const TempDir& d, const Line&) { return d.path(); },
     "it is a folder, not a file"},
    {"ControllingTerminal", [](const TempDir&, const Line&) { return fixedPath("/dev/tty"); },
     "it is a device, not a file"},
    {"ATerminal", [](const TempDir&, const sim::VirtualController& c) { return c.slavePath(); },
     "it is a device, not a file"},
    {"FullDevice", [](const TempDir&, const Line&) { return fixedPath("/dev/full"); },
     "it is a device, not a file"},
};

class ScriptedTrace : public ScriptedCommand,
                      public testing::WithParamInterface<TraceTargetCase> {};

// Runs each target twice against the same controller, once through the option and once through the
// environment, and expects the same outcome from both.
TEST_P(ScriptedTrace, GoesOnlyToAFileOrAStandardErrorOffATerminal) {
    const TraceTargetCase& c = GetParam();
    workDir.write("torvan.stp", kSameTimeSettings);
    for (const bool fromEnvironment : {false, true}) {
        SCOPED_TRACE(fromEnvironment ? "TORVAN_TRACE" : "--trace");
        const std::string path = c.make(workDir, *controller);
        LaunchOptions launch{TORVAN_BIN,
                             {"--send-settings"},
                             workDir.path(),
                             {{"TORVAN_COM1", controller->slavePath()}}};
        if (fromEnvironment) {
            launch.environment.push_back({"TORVAN_TRACE", path});
        } else {
            launch.arguments = {"--trace", path, "--send-settings"};
        }
        // The controller lives through both passes, so what is sent is measured against the count
        // before this run.
        const size_t sentBefore = received().size();
        const PipedRun traced = runPiped(launch, std::chrono::seconds(30));
        if (c.refusal) {
            // Exit code 2, the same as for a wrong command line, and not the 1 of a transfer that
            // failed.
            EXPECT_TRUE(endedWith(traced, 2));
            EXPECT_EQ(traced.err,
                      "torvan: cannot write the trace file " + path + ": " + c.refusal + "\n");
            EXPECT_EQ(received().size(), sentBefore) << "nothing goes out";
            continue;
        }
        EXPECT_TRUE(endedWith(traced, 0));
        // Standard error is captured here and is no terminal, so that trace is found in
        // traced.err. The other targets that are read back are the file line.trace.
        const std::string trace =
            path == "/dev/stderr" ? traced.err : workDir.read("line.trace").value_or("");
        if (path != "/dev/null") {
            // This is the raw trace with real times in it, so the search is for the part between
            // the time at the front and the duration.
            EXPECT_NE(trace.find("  TX SETTINGS  RX 0x37 after "), std::string::npos) << trace;
        }
        if (std::string(c.name) == "ExistingFile") {
            EXPECT_EQ(trace.rfind("an earlier run\n", 0), 0u) << "a trace is added, not replaced";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptedTrace, testing::ValuesIn(traceTargets),
                         [](const auto& test) { return std::string(test.param.name); });

// As on a full disk: with a file size limit of 512 bytes, the trace's writes fail once it
// has passed it. The download goes on, and the end of the trace is told as the run ends.
TEST_F(ScriptedCommand, ATraceThatCannotBeWrittenIsToldOnceAtTheEnd) {
    workDir.write("torvan.stp", kSameTimeSettings);
    workDir.write("job1.dat", projectText(false));
    // The shell sets the limit, then becomes the program through exec, so the limit carries over.
    // Writing past it raises XFSZ, which would end the process. Ignored by the trap, and still
    // ignored after exec, it leaves the write to fail with an error. The word after the script is
    // $0, the program, and the rest are its arguments.
    LaunchOptions launch{"/bin/sh",
                         {"-c", "ulimit -f 1; trap '' XFSZ; exec \"$0\" \"$@\"", TORVAN_BIN,
                          "--trace", "line.trace", "--download", "job1.dat"},
                         workDir.path(),
                         {{"TORVAN_COM1", controller->slavePath()}}};
    const PipedRun download = runPiped(launch, std::chrono::seconds(30));
    ASSERT_TRUE(endedWith(download, 0));
    // The table arrived whole although the trace had failed on the way.
    EXPECT_EQ(controller->lastTable().size(), 5376u);
    const std::string told =
        "Download OK.\ntorvan: the trace file line.trace could not be written: File too large; "
        "the trace ends there\n";
    // Asserted before the subtraction below: with a shorter text the unsigned difference would
    // wrap and substr would throw.
    ASSERT_GE(download.err.size(), told.size()) << download.err;
    EXPECT_EQ(download.err.substr(download.err.size() - told.size()), told)
        << "once, after the outcome\n"
        << download.err;
    // What was written before the limit stays in the file, beginning with the trace's own first
    // line.
    EXPECT_NE(workDir.read("line.trace").value_or("").find("# serial trace started"),
              std::string::npos);
}

TEST_F(ScriptedCommand, VersionIsTheProjectsOwn) {
    // Both spellings must print the version the tests were built with, and nothing else.
    for (const char* option : {"--version", "-V"}) {
        const PipedRun version = run({option});
        ASSERT_TRUE(endedWith(version, 0)) << option;
        EXPECT_EQ(version.out, std::string("torvan ") + TORVAN_VERSION + "\n") << option;
    }
}

// Both spellings show the same text, and it names the short ones beside the long.
TEST_F(ScriptedCommand, HelpListsTheShortOptionsItTakes) {
    const PipedRun longHelp = run({"--help"});
    const PipedRun shortHelp = run({"-h"});
    ASSERT_TRUE(endedWith(longHelp, 0));
    ASSERT_TRUE(endedWith(shortHelp, 0));
    EXPECT_EQ(shortHelp.out, longHelp.out);
    // The blanks around each entry tie the match to the option's own row in the list, so a mention
    // inside a sentence does not count.
    for (const char* option : {"  -h, --help ", "  -V, --version "})
        EXPECT_NE(longHelp.out.find(option), std::string::npos) << option << "\n" << longHelp.out;
}

TEST_F(ScriptedCommand, AnOptionTakesItsValueAfterAnEqualsSignAndThePortADevicePath) {
    workDir.write("torvan.stp", kSameTimeSettings);
    workDir.write("job1.dat", projectText(false));
    // COM1 of the environment is no device: the path given is the port.
    LaunchOptions launch{TORVAN_BIN,
                         {"--download=job1.dat", "--port=" + controller->slavePath()},
                         workDir.path(),
                         {{"TORVAN_COM1", "/dev/null"}}};
    const PipedRun download = runPiped(launch, std::chrono::seconds(30));
    ASSERT_TRUE(endedWith(download, 0));
    // A full table at the controller shows that the device path was used as the port, since COM1
    // leads to /dev/null.
    EXPECT_EQ(controller->lastTable().size(), 5376u);
}

// The settings make this a Same time folder, so job1.dat loads and job2.dat, sound in itself, is
// refused with exit code 1. The verdict goes to standard output when the project loads and to
// standard error when it does not.
TEST_F(ScriptedCommand, CheckSaysWhetherTheProjectLoadsHereAndSendsNothing) {
    workDir.write("torvan.stp", kSameTimeSettings);
    workDir.write("job1.dat", projectText(false));
    workDir.write("job2.dat", projectText(true));
    const PipedRun good = run({"--check", "job1.dat"});
    EXPECT_TRUE(endedWith(good, 0));
    EXPECT_EQ(good.out, "job1.dat: a Same time project\n");
    const PipedRun other = run({"--check", "job2.dat"});
    EXPECT_TRUE(endedWith(other, 1));
    EXPECT_NE(other.err.find("job2.dat: it is a Different time project file, not Same time"),
              std::string::npos)
        << other.err;
    EXPECT_EQ(other.out, "");
    EXPECT_TRUE(received().empty());
}

TEST_F(ScriptedCommand, PrintListsTheMacrosWithTheirTimesAndThePositions) {
    workDir.write("torvan.stp", kDifferentTimeSettings);
    workDir.write("job2.dat", projectText(true));
    const PipedRun listed = run({"--print", "job2.dat"});
    ASSERT_TRUE(endedWith(listed, 0));
    const std::string& out = listed.out;
    // Position 0: the title must be the very first thing printed.
    EXPECT_EQ(out.find("job2.dat: a Different time project\n"), 0u) << out;
    EXPECT_NE(out.find("Macro 1: 3 steps, about "), std::string::npos) << out;
    // The row repeats entry 0 as projectText wrote it, 300 7 513 9 0 1, with the columns in the
    // order of the file.
    EXPECT_NE(out.find("  step       X  speed       Y  speed  delay  output\n"
                       "     1     300      7     513      9      0       1\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Macro 10: 3 steps"), std::string::npos) << out;
    EXPECT_NE(out.find("Stored positions:\n  position       X       Y\n"
                       "         1       0       0\n"),
              std::string::npos)
        << out;
    // One title line, then for each of the ten macros two heading lines and its three steps, then
    // two heading lines and ten positions: 1 + 50 + 2 + 10 = 63 lines.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1 + 10 * (2 + 3) + 2 + 10) << out;
}

TEST_F(ScriptedCommand, TheConsoleWithoutATerminalSaysSoInOneLine) {
    const PipedRun console = run({});
    // 3 is kept apart from the 1 of a failed run and the 2 of a wrong command line, so a script
    // can tell a missing terminal from both.
    EXPECT_TRUE(endedWith(console, 3));
    EXPECT_EQ(console.err, "torvan: standard input is not a terminal; the console needs one.\n");
    EXPECT_EQ(console.out, "");
    EXPECT_TRUE(received().empty());
}

}  // namespace
}  // namespace e2e
