// The console's control socket from a line computer's side: each command in each state of
// the console (the top level, a dialog open, a wait for a reply, a download), the path
// before and after the run, and a storm of bad clients during which F6 keeps working.
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/file_wait.h"
#include "tests/e2e/control_client.h"
#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

// Drives a console running in a terminal from two sides, through its keys and through clients on
// its control socket, and compares the answers with the bytes that reach a simulated controller
// and with the screen. The fixture sets the socket path before the console starts; a client then
// sends a line and the test pumps the terminal until the answer has come. Tests about waits first
// make the controller reply late or not at all, so that commands arrive while a reply is still
// due. The remaining tests cover the socket's file before and after a run, and many clients at
// once.
constexpr uint8_t GO_ZERO = 0x05;
constexpr uint8_t RUN_MACRO = 0x06;
constexpr uint8_t RUN_POSITION = 0x07;
constexpr uint8_t STOP = 0x0B;
// Holds its own JSON quotes, so that it can be put straight after "error": in an expected answer.
constexpr char WAITING[] = "\"busy: waiting for the controller's reply\"";

// The peer's user as the console names it: the login name of the test's own user.
std::string peerUserName() {
    // A user without a passwd entry is named by number instead.
    const passwd* user = getpwuid(geteuid());
    return user ? user->pw_name : std::to_string(geteuid());
}

bool exists(const std::string& path) {
    struct stat there {};
    // lstat looks at the path itself, so a link that points to nothing counts as there too.
    return lstat(path.c_str(), &there) == 0;
}

// Adds the control socket to the console fixture: a path in the test's working directory, a start
// that passes it on, and helpers that send a command and wait for its answer.
class ControlSocketTest : public ControllerConsoleTest {
protected:
    std::string socketPath() const { return workDir.path() + "/line.sock"; }

    void startAtTopLevelWithSocket(Environment environment = {}) {
        // The console gets the path from its environment, so it has to be added before the start.
        environment.emplace_back("TORVAN_CONTROL", socketPath());
        startAtTopLevel(std::move(environment));
    }

    // A failed connection is recorded as a test failure but the client is still returned; its send
    // then gives false.
    std::unique_ptr<ControlClient> connect() {
        auto client = std::make_unique<ControlClient>(socketPath());
        EXPECT_TRUE(client->connected()) << "no connection to " << socketPath();
        return client;
    }

    // The client's next answer line, while the console's terminal is pumped.
    std::string answerOf(ControlClient& client,
                         std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        // Kept outside the condition, which can run many times: takeLine removes the line it
        // returns, so a line found must be held and no second one taken in its place.
        std::optional<std::string> answer;
        EXPECT_TRUE(console->waitUntil(
            "an answer on the control socket",
            [&](const Screen&) {
                if (!answer) answer = client.takeLine();
                return answer.has_value();
            },
            bound));
        // An empty string stands for no answer within the bound; the failure is recorded above.
        return answer.value_or("");
    }

    // Takes one answer for one command, so an answer left over from an earlier send would be
    // mistaken for this one's.
    std::string ask(ControlClient& client, const std::string& command) {
        EXPECT_TRUE(client.send(command + "\n"));
        return answerOf(client);
    }

    // The Move console at 10x with its first move (Y+) out after the `before` bytes sent
    // already, and its reply awaited.
    void moveAndWait(std::size_t before = 0) {
        console->press(Key::F3);
        ASSERT_TRUE(console->waitForText("Step multiplier:"));
        console->press('2');
        console->press(Key::Home);
        // A move is five bytes, so with two bytes sent earlier this waits for seven in all. It
        // returns with the reply still due, provided the test has made the controller slow.
        ASSERT_TRUE(controller->waitForBytes(before + 5, 10000));
    }
};

// What each command sends from the top level, what it answers and what the title row says.
struct TopLevelCase {
    const char* name;
    const char* command;
    // The whole of what the controller may receive for the command.
    Bytes sent;
    const char* answer;
    // An empty text means that no notice is looked for.
    const char* shown;
};

class ControlAtTheTopLevel : public ControlSocketTest,
                             public testing::WithParamInterface<TopLevelCase> {};

TEST_P(ControlAtTheTopLevel, ActsAsItsKeyWithoutTheDialog) {
    startAtTopLevelWithSocket();
    auto client = connect();
    EXPECT_EQ(ask(*client, GetParam().command), GetParam().answer);
    EXPECT_TRUE(receivedExactly(GetParam().sent));
    // The stop case has an empty text, whose first character is the terminating zero, so the
    // notice is skipped.
    if (*GetParam().shown) {
        EXPECT_TRUE(console->waitForText(GetParam().shown));
        // The notice goes at the next key, as a save's does.
        console->press(Key::Right);
        EXPECT_TRUE(console->waitForTextGone(GetParam().shown));
    }
    EXPECT_FALSE(screen().contains("Select")) << "no dialog was opened\n" << screen().dump();
}

// Items are numbered from 1 in a command and from 0 on the line, and the number is sent five
// times: macro 3 gives 2, 2, 2, 2, 2 and position 10 gives 9 five times. The position case also
// has several spaces and a tab between its words. Stop sends its byte twice at the top level.
INSTANTIATE_TEST_SUITE_P(
    Control, ControlAtTheTopLevel,
    testing::Values(
        TopLevelCase{"RunMacro",
                     "run macro 3",
                     {RUN_MACRO, 2, 2, 2, 2, 2},
                     R"({"ok":true,"started":"Macro 3"})",
                     "Macro 3 started from the control socket"},
        TopLevelCase{"RunPosition",
                     "run   position\t10",
                     {RUN_POSITION, 9, 9, 9, 9, 9},
                     R"({"ok":true,"started":"Position 10","run":"Position 10: 0 s since start"})",
                     "Position 10 started from the control socket"},
        TopLevelCase{"Zero",
                     "zero",
                     {GO_ZERO},
                     R"({"ok":true,"sent":"go position 0"})",
                     "Go position 0 from the control socket"},
        TopLevelCase{"Stop", "stop", {STOP, STOP}, R"({"ok":true,"stop":"sent"})", ""}),
    [](const testing::TestParamInfo<TopLevelCase>& test) { return test.param.name; });

TEST_F(ControlSocketTest, StatusTellsTheStateThePortTheProjectAndTheRun) {
    startAtTopLevelWithSocket();
    auto client = connect();
    const std::string idle = ask(*client, "status");
    EXPECT_NE(idle.find(R"("state":"idle")"), std::string::npos) << idle;
    EXPECT_NE(idle.find(R"("port":"COM1","device":")" + controller->slavePath() + "\""),
              std::string::npos)
        << idle;
    EXPECT_NE(idle.find(R"("project":")"), std::string::npos) << idle;
    EXPECT_NE(idle.find(R"("controller":"not downloaded")"), std::string::npos) << idle;
    // Before a first run the answer has no run entry at all, not an empty one.
    EXPECT_EQ(idle.find("\"run\""), std::string::npos) << idle;

    EXPECT_NE(ask(*client, "run position 2").find("\"ok\":true"), std::string::npos);
    const std::string running = ask(*client, "status");
    // Compared up to the colon, as the seconds that follow depend on how fast the test runs.
    EXPECT_NE(running.find(R"("run":"Position 2: )"), std::string::npos) << running;

    console->press(Key::F5);
    ASSERT_TRUE(console->waitForText("Macro:"));
    const std::string dialog = ask(*client, "status");
    EXPECT_NE(
        dialog.find(R"("state":"dialog","doing":"the Select dialog is open","dialog":"Select")"),
        std::string::npos)
        << dialog;
}

TEST_F(ControlSocketTest, BadLinesAreAnsweredWithTheReasonAndChangeNothing) {
    startAtTopLevelWithSocket();
    auto client = connect();
    // Each line is wrong in its own way: an unknown word, an item out of range, a missing or
    // surplus argument, capitals, too many bytes, and control and non-UTF-8 bytes. The text beside
    // it is the part of the reason that must appear.
    const struct {
        std::string line;
        const char* error;
    } cases[] = {
        {"dance", "unknown command"},
        {"run macro 11", "no such item"},
        {"run macro", "run takes"},
        {"stop now", "stop takes nothing after it"},
        {"STATUS", "unknown command"},
        {std::string(300, 'x'), "the line is longer than 256 bytes"},
        {std::string("\x01\xff\x80status\x1b[A", 11), "unknown command"},
    };
    for (const auto& bad : cases) {
        const std::string answer = ask(*client, bad.line);
        // rfind from position 0 matches at the start or not at all, so this checks that the answer
        // begins as a refusal.
        EXPECT_EQ(answer.rfind(R"({"ok":false,"error":")", 0), 0u) << answer;
        EXPECT_NE(answer.find(bad.error), std::string::npos) << answer;
    }
    EXPECT_NE(ask(*client, "status").find("\"ok\":true"), std::string::npos)
        << "the connection still serves";
    // Asked after all the lines, so it shows that not one of them sent a byte to the controller.
    EXPECT_TRUE(receivedExactly({}));
}

TEST_F(ControlSocketTest, InADialogRunsAndZeroAreRefusedAndStopGoesOut) {
    startAtTopLevelWithSocket();
    auto client = connect();
    console->press(Key::F5);
    ASSERT_TRUE(console->waitForText("Macro:"));
    for (const char* command : {"run macro 1", "run position 1", "zero"})
        EXPECT_EQ(ask(*client, command),
                  R"({"ok":false,"error":"busy: the Select dialog is open"})");
    EXPECT_EQ(ask(*client, "stop"), R"({"ok":true,"stop":"sent"})");
    // One stop byte while a dialog is open, where the top level sends two. That nothing else came
    // also shows that the three refused commands sent nothing.
    EXPECT_TRUE(receivedExactly({STOP}));
    EXPECT_TRUE(screen().contains("Macro:")) << "the dialog stays open";
}

TEST_F(ControlSocketTest, InOperatorModeTheCommandsWorkAsWell) {
    startAtTopLevelWithSocket({{"TORVAN_OPERATOR", "1"}});
    auto client = connect();
    EXPECT_NE(ask(*client, "status").find(R"("operator":true)"), std::string::npos);
    EXPECT_EQ(ask(*client, "run macro 1"), R"({"ok":true,"started":"Macro 1"})");
    // Macro 1 is number 0 on the line, so its five bytes are zeros.
    EXPECT_TRUE(receivedExactly({RUN_MACRO, 0, 0, 0, 0, 0}));
}

// The journal names the control socket and the peer's user for what came from it.
TEST_F(ControlSocketTest, TheJournalNamesThePeerOfEachCommand) {
    const std::string journal = workDir.path() + "/line.journal";
    startAtTopLevelWithSocket({{"TORVAN_JOURNAL", journal}});
    auto client = connect();
    EXPECT_NE(ask(*client, "run macro 2").find("\"ok\":true"), std::string::npos);
    EXPECT_NE(ask(*client, "zero").find("\"ok\":true"), std::string::npos);
    console->press(Key::F2);  // the operator's own
    // Two GO_ZERO bytes: the first from the socket's zero, the second from F2.
    EXPECT_TRUE(receivedExactly({RUN_MACRO, 1, 1, 1, 1, 1, GO_ZERO, GO_ZERO}));
    // The piece of a journal line that ties an event to the socket and its user; the first two
    // events must have it.
    const std::string from =
        std::string(R"("from":"control socket","user":")") + peerUserName() + "\"";
    std::vector<std::string> lines;
    // The journal may still be growing, so each pass reads the file from its start into an emptied
    // list until the three events are there.
    EXPECT_TRUE(console->waitUntil("the journal's lines", [&](const Screen&) {
        std::ifstream in(journal);
        lines.clear();
        for (std::string line; std::getline(in, line);)
            if (line.find(R"("event":"run")") != std::string::npos ||
                line.find(R"("event":"go_zero")") != std::string::npos)
                lines.push_back(line);
        return lines.size() == 3;
    })) << lines.size();
    // Ends the test when lines are missing, since the checks below index up to lines[2].
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(from), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(from), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].find("control socket"), std::string::npos) << "F2 is the console's own\n"
                                                                  << lines[2];
}

// While the Move console waits for a slow reply, the socket's stop goes out at once, as F6
// does there; the other commands are answered at once.
TEST_F(ControlSocketTest, DuringAWaitStopGoesOutAtOnceAndTheRestIsAnswered) {
    // Holds the reply back long enough for status, zero and stop to be asked while it is still
    // due.
    misbehave(false, 2500);
    startAtTopLevelWithSocket();
    auto client = connect();
    moveAndWait();
    ASSERT_TRUE(console->waitForText("Waiting for the controller", std::chrono::seconds(3)));
    const std::string status = ask(*client, "status");
    EXPECT_NE(status.find(R"("state":"waiting","doing":"waiting for the controller's reply")"),
              std::string::npos)
        << status;
    EXPECT_EQ(ask(*client, "zero"), std::string(R"({"ok":false,"error":)") + WAITING + "}");
    EXPECT_EQ(ask(*client, "stop"), R"({"ok":true,"stop":"sent"})");
    // The move's five bytes and the stop make six, so the stop is at index 5.
    ASSERT_TRUE(controller->waitForBytes(6, 10000));
    EXPECT_EQ(received()[5], STOP);
    // Looks without waiting whether the controller has replied yet. If it had, the stop could have
    // gone out after the wait and the test would prove nothing.
    EXPECT_FALSE(controller->waitForSent(1, 0)) << "the stop went out before the reply came";
    ASSERT_TRUE(console->waitForTextGone("Waiting for the controller"));
    // Checked after the wait has ended, when a further move would have had its chance to go out.
    EXPECT_TRUE(receivedExactly({0x42, 0, 0, 0, 10, STOP}))
        << "one stop byte, and no move after it";
}

// A run's answer waits for the controller's reply; what comes meanwhile is answered at once.
TEST_F(ControlSocketTest, ARunIsAnsweredAfterTheReplyWithTheResult) {
    misbehave(false, 1500);
    startAtTopLevelWithSocket();
    // Two clients, because the runner's answer stays open during the wait; the watcher can ask for
    // the status without mixing up the two answers.
    auto runner = connect();
    auto watcher = connect();
    ASSERT_TRUE(runner->send("run macro 2\n"));
    // The first byte at the controller shows that the run has begun; a status asked earlier could
    // still find the console idle.
    ASSERT_TRUE(controller->waitForBytes(1, 10000));
    const std::string status = ask(*watcher, "status");
    EXPECT_NE(status.find(R"("state":"waiting")"), std::string::npos) << status;
    // takeLine does not block, so nothing returned means that no whole line has come yet.
    EXPECT_FALSE(runner->takeLine()) << "answered before the reply";
    EXPECT_EQ(answerOf(*runner), R"({"ok":true,"started":"Macro 2"})");
    EXPECT_TRUE(receivedExactly({RUN_MACRO, 1, 1, 1, 1, 1}));
}

TEST_F(ControlSocketTest, ARunWithoutAReplySaysSoAndTheScreenReportsIt) {
    // The controller gives no reply here, so the console has to end the wait by itself.
    misbehave(true, 0);
    startAtTopLevelWithSocket();
    auto client = connect();
    // Sent by hand and not through ask, whose bound is 10 seconds: this answer comes after the
    // console has given up waiting, so it gets 15.
    const std::string answer =
        (client->send("run macro 1\n"), answerOf(*client, std::chrono::seconds(15)));
    EXPECT_EQ(answer.rfind(R"({"ok":false,"error":"Macro 1 did not start: no reply to )", 0), 0u)
        << answer;
    EXPECT_TRUE(console->waitForText("Communication error !"));
    EXPECT_FALSE(screen().contains("started from the control socket"));
}

TEST_F(ControlSocketTest, DuringADownloadStopFollowsTheTableAsF6Does) {
    // The command byte and 5376 bytes of table, 5377 in all.
    constexpr size_t TABLE = 1 + 5376;
    // Keeps the download going long enough for the commands below to arrive during it; the size
    // check further down confirms that it did.
    misbehave(false, 10);
    startAtTopLevelWithSocket();
    auto client = connect();
    chooseMenuItem("Config", "Send settings data to control panel");
    ASSERT_TRUE(console->waitForText("Download data to device"));
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Serial communication..."));
    const std::string status = ask(*client, "status");
    EXPECT_NE(status.find(R"("state":"downloading")"), std::string::npos) << status;
    EXPECT_EQ(ask(*client, "run macro 1"), std::string(R"({"ok":false,"error":)") + WAITING + "}");
    // Not asked with ask, because the answer comes after the table and the screen has to be looked
    // at before that.
    ASSERT_TRUE(client->send("stop\n"));
    ASSERT_TRUE(console->waitForText("Stop follows the download."));
    // Fewer bytes than the table needs shows that the stop was accepted in the middle of the
    // download.
    EXPECT_LT(controller->receivedBytes().size(), TABLE) << "the download was over";
    EXPECT_EQ(answerOf(*client, std::chrono::seconds(30)), R"({"ok":true,"stop":"sent"})");
    ASSERT_TRUE(console->waitForText("Download OK.", std::chrono::seconds(30)));
    ASSERT_TRUE(controller->waitForBytes(TABLE + 1, 10000));
    // Leaves time for a surplus byte to arrive, which the size check below would then catch.
    console->settle(std::chrono::milliseconds(300));
    const Bytes bytes = received();
    ASSERT_EQ(bytes.size(), TABLE + 1);
    // The stop is byte 5378, after the complete table and not inside it.
    EXPECT_EQ(bytes.back(), STOP);
}

// A socket that a console left behind is taken over; anything else at the path, or a
// console listening there, is refused before the screen starts, and left as it was.
TEST_F(ControlSocketTest, AStaleSocketIsReplaced) {
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath().c_str(), sizeof address.sun_path - 1);
    // bind creates the file at the path and close does not remove it. A connection to it is then
    // refused, which is how a socket left behind differs from one in use.
    ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(stale);  // its file stays, with nobody listening
    startAtTopLevelWithSocket();
    auto client = connect();
    EXPECT_NE(ask(*client, "status").find(R"("state":"idle")"), std::string::npos);
}

struct RefusedPath {
    const char* name;
    bool listening;  // a socket somebody listens at; otherwise a plain file
    // A part of the message that the console must print before it ends.
    const char* message;
};

class ControlPathRefused : public ControlSocketTest,
                           public testing::WithParamInterface<RefusedPath> {};

TEST_P(ControlPathRefused, EndsWithAMessageAndLeavesThePathAlone) {
    // Stays -1 when a plain file is put at the path, and so also tells the end of the test which
    // kind to check.
    int listener = -1;
    if (GetParam().listening) {
        listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath().c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // Without listen a connection would be refused and the socket would look like one left
        // behind.
        ASSERT_EQ(listen(listener, 1), 0);
    } else {
        std::ofstream(socketPath()) << "the line's notes\n";
    }
    // The path comes as an option here, not from the environment. The top level is not awaited,
    // since the console is to end before it.
    startConsole({}, {"--control", socketPath()});
    const auto status = console->waitForExit();
    ASSERT_TRUE(status.has_value()) << console->report();
    EXPECT_EQ(*status, ExitStatus::exited(2));
    EXPECT_NE(console->output().find("torvan: no control socket: "), std::string::npos)
        << console->output();
    EXPECT_NE(console->output().find(GetParam().message), std::string::npos) << console->output();
    // This sequence switches a terminal to its alternate screen, so its absence shows that the
    // user's screen was not touched.
    EXPECT_EQ(console->output().find("\x1b[?1049h"), std::string::npos)
        << "the screen never started";
    ASSERT_TRUE(exists(socketPath()));
    if (listener >= 0) {
        close(listener);
    } else {
        std::ifstream kept(socketPath());
        std::string text;
        // The file must still hold its line, as being there is not enough: it could have been
        // emptied.
        std::getline(kept, text);
        EXPECT_EQ(text, "the line's notes");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Control, ControlPathRefused,
    testing::Values(RefusedPath{"AnotherConsoleListens", true, "another console listens at "},
                    RefusedPath{"APlainFile", false,
                                "is there and is not a socket; it is left alone"}),
    [](const testing::TestParamInfo<RefusedPath>& test) { return test.param.name; });

// The socket goes with the console, by Quit and by a signal to end.
class ControlSocketRemoved : public ControlSocketTest, public testing::WithParamInterface<int> {};

TEST_P(ControlSocketRemoved, AtTheEnd) {
    startAtTopLevelWithSocket();
    // Without this, the check at the end would also pass if the socket had never been made.
    ASSERT_TRUE(exists(socketPath()));
    // 0 is no signal to send and stands for Quit by F10.
    if (GetParam() == 0) {
        console->press(Key::F10);
    } else {
        ASSERT_EQ(kill(console->pid(), GetParam()), 0);
    }
    const auto status = console->waitForExit();
    ASSERT_TRUE(status.has_value()) << console->report();
    // A signal gives 128 plus its number, as shells report it: 143 for SIGTERM, 129 for SIGHUP and
    // 130 for SIGINT. Quit gives 0.
    EXPECT_EQ(*status, ExitStatus::exited(GetParam() == 0 ? 0 : 128 + GetParam()));
    EXPECT_FALSE(exists(socketPath()));
}

INSTANTIATE_TEST_SUITE_P(Control, ControlSocketRemoved, testing::Values(0, SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& test) {
                             // GoogleTest takes letters, digits and underscores in these names, so
                             // the signals are spelled out.
                             switch (test.param) {
                             case SIGTERM:
                                 return "SIGTERM";
                             case SIGHUP:
                                 return "SIGHUP";
                             case SIGINT:
                                 return "SIGINT";
                             default:
                                 return "Quit";
                             }
                         });

// Many clients at once, binary bytes, over-long lines and one that never reads: the console
// answers who can be answered, drops who must be dropped, and F6 still stops.
TEST_F(ControlSocketTest, AStormOfClientsLeavesF6Working) {
    // The late reply matters in the second half, where F6 has to get through while the console
    // waits.
    misbehave(false, 2500);
    startAtTopLevelWithSocket({{"TORVAN_TRACE", workDir.path() + "/trace.txt"}});
    auto deaf = connect();                              // asks and asks and never reads
    std::vector<std::unique_ptr<ControlClient>> storm;  // more than may connect at once
    // Made directly and not by connect(), which would record a failure for each client that is not
    // let in.
    for (int i = 0; i < 24; ++i) storm.push_back(std::make_unique<ControlClient>(socketPath()));
    // The length is given because the bytes begin with a NUL, which would otherwise end the string
    // at once.
    const std::string binary("\x00\xff\x1b[6~\r\x7f\x80\n", 10);
    // Far over the 256 bytes a line may have.
    const std::string longLine(5000, 'z');
    auto blowAndCheck = [&] {
        for (auto& client : storm) {
            // The results of these sends are ignored, since a client that is not connected or has
            // been dropped cannot send; that is part of the storm.
            client->send(binary);
            client->send(longLine + "\n");
            client->send("status\n");
        }
        // None of the answers are read, so they pile up on the console's side of this connection.
        for (int i = 0; i < 2000; ++i) deaf->send("status\n");
    };
    blowAndCheck();
    console->press(Key::F6);
    // That these two bytes are all there is also shows that the storm's lines sent nothing to the
    // controller.
    EXPECT_TRUE(receivedExactly({STOP, STOP})) << "as F6 sends at the top level";

    // And during a wait for a reply, as the storm goes on.
    moveAndWait(2);
    blowAndCheck();
    // Two stops from the first F6 and five bytes of the move: the next stop is the eighth byte, at
    // index 7.
    const std::size_t before = 2 + 5;
    console->press(Key::F6);
    ASSERT_TRUE(controller->waitForBytes(before + 1, 10000));
    EXPECT_EQ(received()[before], STOP);
    // As in the wait test above, the reply must still be due for the stop to count as sent during
    // the wait.
    EXPECT_FALSE(controller->waitForSent(1, 0)) << "the stop went out before the reply";
    ASSERT_TRUE(console->waitForTextGone("Waiting for the controller"));

    // The deaf client was dropped and said so in the trace; a new client is served.
    EXPECT_TRUE(console->waitUntil("the deaf client dropped", [&](const Screen&) {
        deaf->takeLine();
        // The trace is opened anew on each pass, so lines written since the last one are seen.
        std::ifstream trace(workDir.path() + "/trace.txt");
        const std::string text{std::istreambuf_iterator<char>(trace), {}};
        return text.find("it does not read its answers") != std::string::npos;
    }));
    // Closes the storm's connections first, so that they do not take up the places the late client
    // needs.
    storm.clear();
    auto late = connect();
    EXPECT_NE(ask(*late, "status").find("\"ok\":true"), std::string::npos);
}

}  // namespace
}  // namespace e2e
