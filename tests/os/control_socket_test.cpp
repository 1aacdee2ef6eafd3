/*
 * Exercises the console's control socket over real Unix sockets in a temporary folder, mostly with
 * both ends in one thread. A test calls listen() first, connects a Client, and then calls
 * service(), directly or through linesFrom, to get the lines that came. Each line carries the
 * client it came from, and answer() uses that to reply. Clients that were dropped or refused are
 * reported through takeNotes(). Since neither side waits for the other, the helpers poll with a
 * bound, and a missing reply fails a test instead of hanging it.
 */
#include "os/control_socket.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

// A client of the test's own: connects, writes, reads whatever has come.
class Client {
public:
    // connect() returns as soon as the listener's queue takes the connection, so this works before
    // service() has run in the same thread. A client can therefore count as connected and still be
    // turned away later.
    explicit Client(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Client() { close(fd_); }
    bool connected() const { return connected_; }
    // MSG_NOSIGNAL turns a write to a closed peer into a failed check, where SIGPIPE would end the
    // test program. The send blocks once the kernel's buffer is full, so what is written has to
    // fit in it when the same thread does the servicing.
    void write(const std::string& bytes) const {
        ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // All that came within a short while: the socket's side is in the same process.
    std::string read() const {
        std::string got;
        char buffer[4096];
        for (int i = 0; i < 50; ++i) {
            const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) got.append(buffer, std::size_t(n));
            // Zero means that the other side closed. Otherwise a newline at the end completes the
            // answer; with neither, the loop gives up after about 100 ms and returns what it has.
            if (n == 0 || (!got.empty() && got.back() == '\n')) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got;
    }
    // Throws away any bytes still unread, so call read() first if they matter. EAGAIN means open
    // but silent; any other error counts as closed.
    bool closedByPeer() const {
        char byte;
        for (int i = 0; i < 500; ++i) {
            const ssize_t n = recv(fd_, &byte, 1, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

private:
    int fd_;
    bool connected_ = false;
};

// Services until `count` lines came, or a bound.
std::vector<os::ControlLine> linesFrom(os::ControlSocket& socket, std::size_t count) {
    std::vector<os::ControlLine> lines;
    for (int i = 0; i < 500 && lines.size() < count; ++i) {
        for (auto& line : socket.service()) lines.push_back(std::move(line));
        if (lines.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return lines;
}

class ControlSocketTest : public testing::Test {
protected:
    std::string path() const { return dir.pathOf("control"); }
    TempDir dir;
};

TEST_F(ControlSocketTest, AnswersEachLineOfItsOwnUserAndIsPrivate) {
    os::ControlSocket socket;
    ASSERT_TRUE(socket.listen(path()).ok());
    struct stat made {};
    ASSERT_EQ(lstat(path().c_str(), &made), 0);
    EXPECT_TRUE(S_ISSOCK(made.st_mode));
    EXPECT_EQ(made.st_mode & 0777, 0600u);

    Client client(path());
    ASSERT_TRUE(client.connected());
    // Two whole lines, one ended by CR LF, and the start of a third, which must be held back until
    // its newline comes.
    client.write("status\r\nrun macro 3\nzer");
    auto lines = linesFrom(socket, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "status");
    EXPECT_EQ(lines[1].text, "run macro 3");
    EXPECT_EQ(lines[0].peer.uid, geteuid());
    client.write("o\n");
    lines = linesFrom(socket, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "zero") << "a line is whole however it came";
    socket.answer(lines[0].client, "{\"ok\":true}");
    // answer() was given no newline and adds it.
    EXPECT_EQ(client.read(), "{\"ok\":true}\n");
}

TEST_F(ControlSocketTest, AnOverlongLineIsFlaggedAndTheNextOneReadAsUsual) {
    os::ControlSocket socket;
    ASSERT_TRUE(socket.listen(path()).ok());
    Client client(path());
    client.write(std::string(100000, 'x') + "\nstop\n");
    const auto lines = linesFrom(socket, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].overlong);
    EXPECT_TRUE(lines[0].text.empty());
    EXPECT_FALSE(lines[1].overlong);
    EXPECT_EQ(lines[1].text, "stop");
}

TEST_F(ControlSocketTest, AClientThatNeverReadsIsDroppedAndNamed) {
    os::ControlSocket socket;
    ASSERT_TRUE(socket.listen(path()).ok());
    Client client(path());
    client.write("status\n");
    const auto lines = linesFrom(socket, 1);
    ASSERT_EQ(lines.size(), 1u);
    const std::string answer(1000, 'a');
    // About 2 MB in total, meant to outgrow what the kernel buffers for a client that does not
    // read. The loop keeps answering the same client after the drop, yet only one note may come of
    // it.
    for (int i = 0; i < 2000; ++i) socket.answer(lines[0].client, answer);  // returns at once
    const auto notes = socket.takeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("does not read its answers"), std::string::npos) << notes[0];
}

TEST_F(ControlSocketTest, ClientsPastTheLimitAreToldBusy) {
    os::ControlSocket socket;
    ASSERT_TRUE(socket.listen(path()).ok());
    // Held by pointer because a growing vector would copy the clients themselves, and destroying
    // the old copies would close descriptors still in use.
    std::vector<std::unique_ptr<Client>> clients;
    for (std::size_t i = 0; i < os::CONTROL_CLIENT_LIMIT; ++i) {
        clients.push_back(std::make_unique<Client>(path()));
        socket.service();
    }
    Client late(path());
    socket.service();
    // The refusal arrives as an ordinary answer line before the close, so a client can tell busy
    // from a crash.
    EXPECT_EQ(late.read(), "{\"ok\":false,\"error\":\"busy: too many clients\"}\n");
    EXPECT_TRUE(late.closedByPeer());

    // One that has gone makes room in the same pass for one that waits.
    clients.pop_back();
    // No service() runs between the close and this connect, so one pass meets both. Were the
    // newcomer judged before the closed client is cleared away, it would be told busy.
    Client next(path());
    next.write("status\n");
    const auto lines = linesFrom(socket, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "status");
}

TEST_F(ControlSocketTest, TheSocketGoesWithTheConsoleAndAStaleOneIsReplaced) {
    {
        os::ControlSocket first;
        ASSERT_TRUE(first.listen(path()).ok());
        os::ControlSocket second;
        const auto refused = second.listen(path());
        EXPECT_EQ(refused.problem, os::ControlProblem::InUse) << refused.detail;
    }
    EXPECT_FALSE(dir.exists("control")) << "removed at the end";

    // What a console that was killed leaves: a socket file nobody listens at.
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path().c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing a Unix socket does not remove its name, so the file stays behind.
    close(stale);
    // From here on the variable hides the socket() function, so the stale socket has to be made
    // first.
    os::ControlSocket socket;
    EXPECT_TRUE(socket.listen(path()).ok());
    EXPECT_TRUE(Client(path()).connected());
}

TEST_F(ControlSocketTest, AnythingElseAtThePathIsRefusedAndKept) {
    dir.write("control", "notes");
    os::ControlSocket socket;
    const auto refused = socket.listen(path());
    EXPECT_EQ(refused.problem, os::ControlProblem::NotASocket);
    EXPECT_NE(refused.detail.find("is not a socket"), std::string::npos) << refused.detail;
    EXPECT_EQ(dir.read("control"), "notes");
}

// The file's mode is not the only guard: a peer of another user is refused by its
// credentials even where the mode would let it in.
TEST_F(ControlSocketTest, AnotherUserIsRefusedByItsCredentials) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    os::ControlSocket socket;
    ASSERT_TRUE(socket.listen(path()).ok());
    // Opens the folder and the socket file to everybody, so that only the check of credentials can
    // refuse the child.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(path().c_str(), 0666), 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, because after setuid() the process may no longer change it. Exit
        // code 3 means that the switch failed, 4 that the connection did.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        Client client(path());
        std::string got = client.read();
        (void)!write(ready[1], got.data(), got.size());
        // _exit skips the destructors of the copied socket and folder, which belong to the parent.
        _exit(client.connected() ? 0 : 4);
    }
    // With the parent's write end closed, read() below sees the end of the pipe if the child wrote
    // nothing, instead of blocking.
    close(ready[1]);
    // Services for about 400 ms, longer than the child's read waits, and before waitpid(), during
    // which nothing would serve the child.
    for (int i = 0; i < 200; ++i) {
        socket.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    int status = 0;
    waitpid(child, &status, 0);
    char buffer[256] = {};
    const ssize_t got = read(ready[0], buffer, sizeof buffer - 1);
    close(ready[0]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_GT(got, 0);
    EXPECT_NE(std::string(buffer).find("refused"), std::string::npos) << buffer;
    const auto notes = socket.takeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("refused"), std::string::npos) << notes[0];
}

TEST_F(ControlSocketTest, TheClientSideGetsTheAnswerOrSaysWhyNot) {
    std::string answer;
    const auto none = os::askControlSocket(path(), "status", 200, answer);
    EXPECT_FALSE(none.ok());
    EXPECT_NE(none.detail.find("no console listens at"), std::string::npos) << none.detail;

    os::ControlSocket socket;
    ASSERT_TRUE(socket.listen(path()).ok());
    // askControlSocket waits for its answer, so the servicing needs a thread of its own. linesFrom
    // is bounded, so join() returns even if no request comes.
    std::thread console([&socket] {
        const auto lines = linesFrom(socket, 1);
        if (!lines.empty()) socket.answer(lines[0].client, "{\"got\":\"" + lines[0].text + "\"}");
    });
    const auto asked = os::askControlSocket(path(), "status", 2000, answer);
    console.join();
    EXPECT_TRUE(asked.ok()) << asked.detail;
    EXPECT_EQ(answer, "{\"got\":\"status\"}");
}

}  // namespace
