// torvan --run-macro, --run-position, --go-zero and --stop as a line's script runs them,
// and torvan --control PATH COMMAND as its client of a running console: the bytes on the
// line, the exit codes, what a busy port says of its holder.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "harness/piped_run.h"
#include "os/control_socket.h"
#include "tests/e2e/controller_console.h"
#include "tests/support/trace_lines.h"

namespace e2e {
namespace {

// The length is passed explicitly because the text begins with a zero byte: taken as a plain C
// string it would end there and be empty. The two settings differ only in their third byte, and
// the estimate test below expects "(it repeats)" with the second one alone.
const std::string kSameTimeSettings("\x00\x00\x00\x00\x00\x01\x01\x01\x00\x00", 10);
const std::string kRepeatingSettings("\x00\x00\x01\x00\x00\x01\x01\x01\x00\x00", 10);

// Macro 2 of three steps, its first at X 300, Y 513; every other macro one step of 0.
std::string projectText() {
    std::string text = "QuendarisTorvan_1\r\n";
    // Entries count from 0, so entry 50 is the first step of macro 2 and macro 1 has entries 0 to
    // 49. The 510 lines are written whatever the step counts below say.
    for (int entry = 0; entry < 510; ++entry)
        text += entry == 50 ? "300 513 0 1\r\n" : "0 0 0 0\r\n";
    // The step counts follow the entries, one line for each macro. Index 1 is macro 2, the one
    // with three steps.
    for (int macro = 0; macro < 10; ++macro) text += macro == 1 ? "3\r\n" : "1\r\n";
    return text;
}

class ScriptedRun : public ControllerConsoleTest {
protected:
    // Runs the program to its end with these arguments and returns its exit code and both outputs.
    // The call blocks, so anything that must answer the program meanwhile needs its own thread or
    // process.
    PipedRun run(std::vector<std::string> arguments, Environment environment = {}) {
        return runScript(std::move(arguments), std::move(environment));
    }

    // What the controller took, after waiting for `count` bytes and a moment more.
    Bytes receivedAfter(size_t count) {
        // The count is a total since the test began, not since the last run; tests with several
        // runs add the size they noted before. The wait's result is not looked at: bytes that
        // never come show up in the caller's comparison. With a count of 0, the pause below is
        // what gives stray bytes time to arrive.
        controller->waitForBytes(count, 10000);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // nothing may follow
        return received();
    }
};

// One command line and everything it must leave behind. Numbers on the command line count from 1
// and on the line from 0, so macro 3 is sent as 0x06 and then five bytes of 2.
struct RunCase {
    const char* name;
    std::vector<std::string> arguments;
    Bytes bytes;      // on the line
    std::string out;  // on standard output
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of RunCase. A
// failure then prints the case's name instead of a dump of its members.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class ScriptedRunBytes : public ScriptedRun, public testing::WithParamInterface<RunCase> {};

TEST_P(ScriptedRunBytes, SendsTheConsolesBytesAndEndsWith0) {
    const RunCase& c = GetParam();
    workDir.write("torvan.stp", kSameTimeSettings);
    const PipedRun done = run(c.arguments);
    // An assertion, not an expectation: after a failed run the wait for bytes would only add up to
    // ten seconds and a second, less telling failure.
    ASSERT_TRUE(endedWith(done, 0));
    EXPECT_EQ(receivedAfter(c.bytes.size()), c.bytes);
    EXPECT_EQ(done.out, c.out);
    EXPECT_EQ(done.err, "");
    EXPECT_FALSE(workDir.exists("torvan.cfg")) << "nothing of the console's is written";
}

// The last argument makes each case's name part of the test's name, so names must be unique and
// hold only letters and digits. Numbers 1, 3 and 10 cover both ends of the range: 10 goes out as
// 9. Go zero and stop are a single byte with no index after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedRunBytes,
    testing::Values(
        RunCase{"Macro3",
                {"--run-macro", "3"},
                {0x06, 2, 2, 2, 2, 2},
                "Macro 3: no estimate (--project names the project downloaded)\n"},
        RunCase{"Macro10AfterAnEqualsSign",
                {"--run-macro=10"},
                {0x06, 9, 9, 9, 9, 9},
                std::string("Macro 10: no estimate (--project names the project downloaded)\n")},
        RunCase{"Position1", {"--run-position", "1"}, {0x07, 0, 0, 0, 0, 0}, ""},
        RunCase{"Position10OnCom1Named",
                {"--port", "com1", "--run-position", "10"},
                {0x07, 9, 9, 9, 9, 9},
                ""},
        RunCase{"GoZero", {"--go-zero"}, {0x05}, ""}, RunCase{"Stop", {"--stop"}, {0x0B}, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// The trace of a run is the console's: the open, each frame with its reply, the close.
TEST_F(ScriptedRun, TheTraceShowsTheRunsFramesBetweenTheOpenAndTheClose) {
    workDir.write("torvan.stp", kSameTimeSettings);
    ASSERT_TRUE(endedWith(run({"--trace", "run.trace", "--run-position", "2"}), 0));
    // The second run names the same trace file and must add to it, not replace it: four lines from
    // the first run and three from this one make the seven expected below.
    ASSERT_TRUE(endedWith(run({"--trace", "run.trace", "--stop"}), 0));
    std::vector<std::string> traced;
    // The helper gives the lines with T in place of the time and D in place of the delay, which is
    // why whole lines can be compared. Lines that start with # are left out of the count.
    for (const std::string& line : traceLines(workDir.read("run.trace").value_or("")))
        if (line.rfind("#", 0) != 0) traced.push_back(line);
    const std::string device = controller->slavePath();
    ASSERT_EQ(traced.size(), 7u) << testing::PrintToString(traced);
    // Only the start is compared, since rfind with position 0 matches nowhere else. The rest of
    // the open line is left free.
    EXPECT_EQ(traced[0].rfind("T  open COM1 " + device + ": 9600 8N1, ", 0), 0u) << traced[0];
    EXPECT_EQ(traced[1], "T  TX RUN_POSITION  RX 0x37 after D ms  | 07");
    // Position 2 has index 1, sent five times and answered once for all five bytes.
    EXPECT_EQ(traced[2],
              "T  TX POSITION_INDEX 1 (position 2)  RX 0x37 after D ms  | 01 01 01 01 01");
    EXPECT_EQ(traced[3], "T  close COM1 " + device);
    // No RX part here: the run sends the stop and closes without waiting for a reply. Element 4,
    // the second open, is covered only by the count.
    EXPECT_EQ(traced[5], "T  TX STOP  | 0B");
    EXPECT_EQ(traced[6], "T  close COM1 " + device);
}

// The estimate is the path view's, as --print lists it, of the table named.
TEST_F(ScriptedRun, RunMacroPrintsTheEstimateOfTheProjectNamed) {
    workDir.write("job.dat", projectText());
    // The same project is listed and run under both settings, so the estimate has to follow the
    // settings file as well as the table.
    for (const std::string& settings : {kSameTimeSettings, kRepeatingSettings}) {
        workDir.write("torvan.stp", settings);
        const PipedRun listed = run({"--print", "job.dat"});
        ASSERT_TRUE(endedWith(listed, 0));
        const size_t heading = listed.out.find("Macro 2: 3 steps, about ");
        ASSERT_NE(heading, std::string::npos) << listed.out;
        // Skips the heading up to but not including "about", so that the estimate begins with that
        // word, as it does in the line --run-macro prints after "Macro 2: ".
        const size_t about = heading + std::string("Macro 2: 3 steps, ").size();
        const std::string estimate = listed.out.substr(about, listed.out.find('\n', about) - about);

        // The controller keeps what it took in the first pass, so the second pass starts from 6
        // bytes and expects 12.
        const size_t before = received().size();
        const PipedRun started = run({"--run-macro", "2", "--project", "job.dat"});
        ASSERT_TRUE(endedWith(started, 0));
        EXPECT_EQ(started.out, "Macro 2: " + estimate + ", by the table of job.dat\n");
        // Two truth values that must differ: with the repeating settings the left is true, so the
        // right must be false, meaning the text was found. With the other settings it must be
        // absent.
        EXPECT_NE(settings == kRepeatingSettings,
                  estimate.find("(it repeats)") == std::string::npos)
            << estimate;
        // Six bytes are the command and its five index bytes.
        EXPECT_EQ(receivedAfter(before + 6).size(), before + 6);
    }
}

// The journal is the witness of the table the controller holds: its last download to the
// port gives the estimate while the file still has the bytes sent, whatever --project says;
// each run is journaled as the console journals it.
TEST_F(ScriptedRun, TheJournalsLastDownloadGivesTheEstimateAndEachRunIsJournaled) {
    workDir.write("torvan.stp", kSameTimeSettings);
    workDir.write("job.dat", projectText());
    // The download is given a relative name, but the run must report the file by its full path.
    const std::string job = workDir.pathOf("job.dat");
    workDir.write("other.dat", projectText());
    ASSERT_TRUE(endedWith(run({"--journal", "line.journal", "--download", "job.dat"}), 0));
    const PipedRun listed = run({"--print", "job.dat"});
    // The inner search moves past macro 1, whose own "about" would otherwise be found first.
    const size_t about = listed.out.find("about ", listed.out.find("Macro 2: "));
    const std::string estimate = listed.out.substr(about, listed.out.find('\n', about) - about);

    const PipedRun started = run({"--journal", "line.journal", "--run-macro", "2"});
    ASSERT_TRUE(endedWith(started, 0));
    // Compared as a beginning only; what follows "downloaded" is left unchecked.
    EXPECT_EQ(
        started.out.rfind("Macro 2: " + estimate + ", by the table of " + job + " downloaded ", 0),
        0u)
        << started.out;
    ASSERT_TRUE(endedWith(run({"--journal", "line.journal", "--run-position", "4"}), 0));
    ASSERT_TRUE(endedWith(run({"--journal", "line.journal", "--go-zero"}), 0));
    ASSERT_TRUE(endedWith(run({"--journal", "line.journal", "--stop"}), 0));
    // The file no longer holds what was sent: neither it nor the project named vouches.
    workDir.write("job.dat", projectText() + "\r\n");
    // The project named here has exactly the bytes that were downloaded, yet it must not be used:
    // once the journal has a download to this port, --project does not replace it. The run itself
    // still goes ahead and ends with 0.
    const PipedRun unknown =
        run({"--journal", "line.journal", "--run-macro", "2", "--project", "other.dat"});
    ASSERT_TRUE(endedWith(unknown, 0));
    EXPECT_EQ(unknown.out,
              "Macro 2: no estimate (the journal's last download to COM1 is not a table known "
              "here)\n");

    std::vector<std::string> events;
    // Cuts each journal line down to its event and the fields from one chosen key to the end, so
    // that the comparison does not depend on the fields between. Lines for the end of a run are
    // skipped.
    for (std::string line : traceLines(workDir.read("line.journal").value_or(""))) {
        const size_t event = line.find("\"event\":\"");
        if (event == std::string::npos || line.find("\"event\":\"end\"") != std::string::npos)
            continue;
        // The order of the keys matters. A run event contains "run" as its value, so "item" must
        // be looked for first, or the cut would start at the event's name. With none of the keys,
        // only the closing brace is kept, as in the go_zero entry.
        const size_t from = line.find("\"item\"") != std::string::npos    ? line.find("\"item\"")
                            : line.find("\"run\"") != std::string::npos   ? line.find("\"run\"")
                            : line.find("\"where\"") != std::string::npos ? line.find("\"where\"")
                                                                          : line.size() - 1;
        events.push_back(line.substr(event, line.find(',', event) - event) + " " +
                         line.substr(from));
    }
    // Six journaled runs give two entries each, the start and what was done. The --print run above
    // was given no journal and leaves none. Only the first macro run carries estimate_ms and
    // repeats.
    const std::vector<std::string> expected = {
        R"("event":"start" "run":"--download"})",
        R"("event":"download" })",
        R"("event":"start" "run":"--run-macro"})",
        R"("event":"run" "item":"macro","number":2,"estimate_ms":102,"repeats":false})",
        R"("event":"start" "run":"--run-position"})",
        R"("event":"run" "item":"position","number":4})",
        R"("event":"start" "run":"--go-zero"})",
        R"("event":"go_zero" })",
        R"("event":"start" "run":"--stop"})",
        R"("event":"stop" "where":"at once"})",
        R"("event":"start" "run":"--run-macro"})",
        R"("event":"run" "item":"macro","number":2})",
    };
    EXPECT_EQ(events, expected) << "no estimate is journaled where none is known";
}

TEST_F(ScriptedRun, AProjectThatDoesNotLoadSendsNothing) {
    workDir.write("torvan.stp", kSameTimeSettings);
    // The whole text is 4643 bytes; 900 end it inside the 98th entry line, long before the step
    // counts.
    workDir.write("cut.dat", projectText().substr(0, 900));
    const PipedRun refused = run({"--run-macro", "2", "--project", "cut.dat"});
    EXPECT_TRUE(endedWith(refused, 1));
    EXPECT_NE(refused.err.find("Incorrect file !"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "");
    // The project must be read before anything is sent, or the macro would already be running when
    // the load fails.
    EXPECT_TRUE(receivedAfter(0).empty());
}

// A run waits for the controller's replies as F5 and F4 do; Go position 0 and Stop have
// none to wait for.
TEST_F(ScriptedRun, ASilentControllerEndsARunWithTheTimeOutAndExitCode1) {
    workDir.write("torvan.stp", kSameTimeSettings);
    sim::Misbehaviour silent;
    // The controller still records what it takes but answers nothing, so the byte counts below
    // remain valid.
    silent.silent = true;
    controller->setMisbehaviour(silent);
    // Each of the two runs waits out its full 4 seconds, so this test takes at least 8.
    for (const char* option : {"--run-macro", "--run-position"}) {
        const size_t before = received().size();
        const PipedRun failed = run({option, "4"});
        EXPECT_TRUE(endedWith(failed, 1)) << option;
        EXPECT_NE(failed.err.find("Communication error !\nCheck the connect !\nno reply to "),
                  std::string::npos)
            << failed.err;
        EXPECT_NE(failed.err.find(" in 4 s on COM1 = " + controller->slavePath()),
                  std::string::npos)
            << failed.err;
        EXPECT_EQ(failed.out, "") << "no estimate of a run that did not start";
        // One byte more, not six: the index is held back until the command has been answered.
        EXPECT_EQ(receivedAfter(before + 1).size(), before + 1) << "the command, not its index";
    }
    EXPECT_TRUE(endedWith(run({"--stop"}), 0));
}

TEST_F(ScriptedRun, APortWithoutADeviceIsTheConsolesMessage) {
    workDir.write("torvan.stp", kSameTimeSettings);
    for (const char* option : {"--run-macro", "--run-position", "--go-zero", "--stop"}) {
        std::vector<std::string> arguments = {"--port", "COM2", option};
        // The third character tells the options apart: only the two that begin with --run take a
        // number.
        if (option[2] == 'r') arguments.push_back("1");
        const PipedRun failed = run(arguments);
        EXPECT_TRUE(endedWith(failed, 1)) << option;
        EXPECT_EQ(failed.err,
                  "Communication error !\nCheck the connect !\nCOM2: no serial device for this "
                  "port\n")
            << option;
    }
}

TEST_F(ScriptedRun, BadValuesAndCombinationsEndWithExitCode2AndSendNothing) {
    // The groups are numbers outside 1 to 10 or not wholly a number, a value left out, two actions
    // at once, --project without --run-macro, and --control without its command or with options of
    // a port. The files named are never created, so exit code 2 also shows that the arguments are
    // judged before a file is opened.
    const std::vector<std::vector<std::string>> lines = {
        {"--run-macro", "0"},
        {"--run-macro", "11"},
        {"--run-macro", "three"},
        {"--run-macro", "3x"},
        {"--run-position", "-1"},
        {"--run-position", ""},
        {"--run-macro"},
        {"--run-macro", "3", "--stop"},
        {"--go-zero", "--download", "job.dat"},
        {"--project", "job.dat", "--run-position", "2"},
        {"--project", "job.dat"},
        {"--stop", "extra"},
        {"--control"},
        {"--control", "line.sock", "status", "--stop"},
        {"--control", "line.sock", "stop", "--port", "COM1"},
    };
    for (const auto& arguments : lines) {
        const PipedRun wrong = run(arguments);
        EXPECT_TRUE(endedWith(wrong, 2)) << testing::PrintToString(arguments);
        EXPECT_NE(wrong.err.find("torvan --help"), std::string::npos) << wrong.err;
        EXPECT_EQ(wrong.out, "");
    }
    // One look after all the lines is enough, since the controller keeps everything it took.
    EXPECT_TRUE(receivedAfter(0).empty());
}

// Another console holds COM1: the run says who, and the command that reaches it through
// its control socket, from its command line or its environment, relative to its folder.
struct HolderCase {
    const char* name;
    Environment environment;
    std::vector<std::string> arguments;
    std::string socket;  // under the working folder; empty: none named
};

void PrintTo(const HolderCase& c, std::ostream* out) { *out << c.name; }

class HeldPort : public ScriptedRun, public testing::WithParamInterface<HolderCase> {};

TEST_P(HeldPort, TheRunNamesTheConsoleAndItsControlSocket) {
    const HolderCase& c = GetParam();
    workDir.write("torvan.stp", kSameTimeSettings);
    // The console listens there, so the socket's folder must be there.
    if (const auto slash = c.socket.rfind('/'); slash != std::string::npos) {
        ASSERT_TRUE(std::filesystem::create_directories(workDir.pathOf(c.socket.substr(0, slash))));
    }
    startConsole(c.environment, c.arguments);
    // The runs must start after the console is up, or one of them could find the port free and
    // send its bytes.
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    const std::string pid = std::to_string(console->pid());
    const std::string busy = "Communication error !\nCheck the connect !\nCOM1 " +
                             controller->slavePath() + ": busy (another program holds it)\n";

    const PipedRun macro = run({"--run-macro", "3"});
    EXPECT_TRUE(endedWith(macro, 1));
    const PipedRun stop = run({"--stop"});
    EXPECT_TRUE(endedWith(stop, 1));
    // This run meets the same busy port, but its message must stop at the holder's pid even where
    // a control socket exists.
    const PipedRun download = run({"--send-settings"});
    EXPECT_TRUE(endedWith(download, 1));
    if (c.socket.empty()) {
        EXPECT_EQ(macro.err, busy + "COM1 is held by torvan (pid " + pid + ").\n");
        EXPECT_EQ(stop.err, busy + "COM1 is held by torvan (pid " + pid + ").\n");
    } else {
        // The console got a path relative to its folder; the message must give the full one, so
        // that the command works from elsewhere.
        std::string socket = workDir.pathOf(c.socket);
        // A single quote cannot stand inside single quotes in a shell, so it is written as '\''
        // and the whole path is quoted: it's here.sock ends as it'\''s here.sock' after the
        // folder. Only the first quote is replaced, so a case's path may hold just one.
        if (socket.find('\'') != std::string::npos)
            socket = "'" + socket.replace(socket.find('\''), 1, "'\\''") + "'";
        const std::string reach = "COM1 is held by torvan (pid " + pid +
                                  "); send it the command with: torvan --control " + socket;
        // The macro command has spaces and is shown quoted as one argument; stop needs no quotes.
        EXPECT_EQ(macro.err, busy + reach + " 'run macro 3'\n");
        EXPECT_EQ(stop.err, busy + reach + " stop\n");
    }
    EXPECT_EQ(download.err, busy + "COM1 is held by torvan (pid " + pid + ").\n")
        << "the socket takes no settings";
    EXPECT_EQ(macro.out, "");
    // Neither the waiting console nor the refused runs may have put a byte on the line.
    EXPECT_TRUE(received().empty());
}

// The last case sets both the variable and the option to different names, so the message shows
// which one the console took.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldPort,
    testing::Values(
        HolderCase{"WithoutASocket", {}, {}, ""},
        HolderCase{"SocketOption", {}, {"--control", "line.sock"}, "line.sock"},
        HolderCase{"SocketOptionAfterAnEqualsSign", {}, {"--control=ctl/a.sock"}, "ctl/a.sock"},
        HolderCase{"SocketVariable", {{"TORVAN_CONTROL", "env.sock"}}, {}, "env.sock"},
        HolderCase{
            "APathTheShellTakesQuoted", {}, {"--control", "it's here.sock"}, "it's here.sock"},
        HolderCase{"TheOptionWins",
                   {{"TORVAN_CONTROL", "env.sock"}},
                   {"--control", "opt.sock"},
                   "opt.sock"}),
    [](const auto& test) { return std::string(test.param.name); });

// A listener of the console's own kind, in this process: each line it takes is kept, and
// answered as answerOf says.
class Listener {
public:
    Listener(const std::string& path, std::function<std::string(const std::string&)> answerOf)
        : answerOf_(std::move(answerOf)) {
        // Listening comes before the thread starts, so a client can connect as soon as the
        // constructor returns. The check is an EXPECT because a fatal assertion returns from its
        // function, which a constructor does not allow.
        const os::ControlResult listened = socket_.listen(path);
        EXPECT_TRUE(listened.ok()) << listened.detail;
        // Started in the body, not in the initializer list: serve() uses stop_, mutex_ and lines_,
        // which are declared after thread_ and would not be initialized yet.
        thread_ = std::thread([this] { serve(); });
    }
    ~Listener() {
        // The loop sees the flag after at most one poll of 20 ms. The join must follow, since the
        // thread uses the members and destroying a running std::thread ends the program.
        stop_ = true;
        thread_.join();
    }
    // The thread holds this object's address, so a copy would not have a thread of its own.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Returns a copy made under the lock, as the thread may be adding a line at that moment.
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    void serve() {
        while (!stop_) {
            // Built anew on each turn, so that it matches the socket's present descriptors.
            std::vector<pollfd> descriptors;
            socket_.addDescriptors(descriptors);
            // The result is not needed: service() is called after a timeout too, and the timeout
            // is what lets the loop notice stop_.
            poll(descriptors.data(), descriptors.size(), 20);
            for (const os::ControlLine& line : socket_.service()) {
                {
                    // The line is stored before its answer goes out, so once a client has printed
                    // the answer, lines() already has its command. The inner block releases the
                    // lock before answering.
                    std::lock_guard<std::mutex> lock(mutex_);
                    lines_.push_back(line.text);
                }
                socket_.answer(line.client, answerOf_(line.text));
            }
        }
    }

    os::ControlSocket socket_;
    std::function<std::string(const std::string&)> answerOf_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST_F(ScriptedRun, TheControlClientSendsOneLineAndPrintsTheAnswer) {
    const std::string path = workDir.pathOf("line.sock");
    // The second answer has a space after the colon and the third has escaped quotes, so the
    // client must read the JSON properly, not search for one fixed spelling.
    Listener listener(path, [](const std::string& line) -> std::string {
        if (line == "run macro 3") return R"({"ok":true,"started":"macro 3"})";
        if (line == "status") return R"({"ok": true, "state":"idle"})";
        return R"({"ok":false,"error":"busy: the \"Setup\" dialog is open"})";
    });
    struct Case {
        std::vector<std::string> words;
        int code;
        std::string out;
        std::string err;  // the start of standard error
    };
    // Separate words are joined with spaces into one line, so the first two cases send the same
    // command. Standard output repeats the answer as it came, while the error on standard error
    // has its quotes unescaped and the exit code becomes 1.
    const Case cases[] = {
        {{"run", "macro", "3"}, 0, "{\"ok\":true,\"started\":\"macro 3\"}\n", ""},
        {{"run macro 3"}, 0, "{\"ok\":true,\"started\":\"macro 3\"}\n", ""},
        {{"status"}, 0, "{\"ok\": true, \"state\":\"idle\"}\n", ""},
        {{"zero"},
         1,
         "{\"ok\":false,\"error\":\"busy: the \\\"Setup\\\" dialog is open\"}\n",
         "torvan: the console did not do it: busy: the \"Setup\" dialog is open\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--control", path};
        arguments.insert(arguments.end(), c.words.begin(), c.words.end());
        const PipedRun asked = run(arguments);
        EXPECT_TRUE(endedWith(asked, c.code)) << testing::PrintToString(c.words);
        EXPECT_EQ(asked.out, c.out);
        // Compares only as many characters as the case gives, so an empty err asks nothing of
        // standard error.
        EXPECT_EQ(asked.err.substr(0, c.err.size()), c.err) << asked.err;
    }
    // One line for each run, in the order of the cases, with nothing sent twice.
    EXPECT_EQ(listener.lines(),
              (std::vector<std::string>{"run macro 3", "run macro 3", "status", "zero"}));
    EXPECT_TRUE(received().empty()) << "the client never opens a port";
}

TEST_F(ScriptedRun, TheControlClientWithoutAnAnswerSaysSoAndEndsWith1) {
    const std::string path = workDir.pathOf("gone.sock");
    // Nothing has been created at this path yet, which gives the system's "No such file or
    // directory".
    const PipedRun asked = run({"--control", path, "stop"});
    EXPECT_TRUE(endedWith(asked, 1));
    EXPECT_EQ(asked.out, "");
    EXPECT_EQ(asked.err, "torvan: no console listens at " + path + ": No such file or directory\n");

    // A listener that reads the command and hangs up without an answer.
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Bound and listening before the client starts, so its connection is queued even if the thread
    // has not reached accept() yet.
    ASSERT_EQ(listen(listener, 1), 0);
    // A thread is needed because run() returns only when the client has ended, and the client
    // waits for this side.
    std::thread hangUp([listener] {
        const int client = accept(listener, nullptr, nullptr);
        char line[64];
        // Closing only after a read makes sure the command had arrived; the client then meets the
        // end of the stream where an answer should be.
        if (client >= 0 && read(client, line, sizeof line) > 0) close(client);
    });
    const PipedRun dropped = run({"--control", path, "stop"});
    // The thread must be done with the listening descriptor before it is closed.
    hangUp.join();
    close(listener);
    EXPECT_TRUE(endedWith(dropped, 1));
    EXPECT_EQ(dropped.out, "");
    EXPECT_EQ(dropped.err, "torvan: the console at " + path + " gave no answer\n");
}

}  // namespace
}  // namespace e2e
