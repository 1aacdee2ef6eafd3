// torvan-sim as the operator runs it: a process of its own.

#include "os/clock.h"
#include "os/wire.h"
#include "tests/sim/controller_client.h"
#include "tests/support/temp_dir.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

// Starts the simulator binary as a separate process and checks what a caller sees from outside:
// printed text, exit status, and the files it makes or removes. A Child spawns the program with
// stdout and stderr joined in one pipe; a test then reads that pipe, waits for the exit status and
// compares both. Tests whose program ends by itself read until the pipe closes, while the last one
// talks to the running program and ends it with SIGTERM.
extern char** environ;

namespace {

struct Child {
    // Above zero only while there is a process to reap; wait() resets it so the destructor cannot
    // signal a number the system has since reused.
    pid_t pid = -1;
    int output = -1;  // its stdout and stderr

    explicit Child(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), TORVAN_SIM_BIN);
        // These pointers lead into the strings of arguments, so the program path has to be
        // inserted before they are taken.
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        int pipeFds[2];
        EXPECT_EQ(pipe(pipeFds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        EXPECT_EQ(posix_spawn(&pid, TORVAN_SIM_BIN, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up its copy of the write end; otherwise read() would never see end of
        // file after the child exits.
        close(pipeFds[1]);
        output = pipeFds[0];
    }
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(output);
    }

    // What it printed until it closed its output or went quiet for boundMs.
    std::string read(int boundMs, bool firstLineOnly = false) {
        std::string text;
        char chunk[4096];
        pollfd p{output, POLLIN, 0};
        // The bound starts afresh with each chunk, so it limits silence, not the total time.
        while (poll(&p, 1, boundMs) > 0) {
            const ssize_t n = ::read(output, chunk, sizeof chunk);
            if (n <= 0) break;
            text.append(chunk, static_cast<size_t>(n));
            if (firstLineOnly && text.find('\n') != std::string::npos) break;
        }
        return text;
    }

    // The exit status, or -1 when it did not end within the bound.
    int wait(int boundMs) {
        const auto deadline = os::MonotonicClock::now() + std::chrono::milliseconds(boundMs);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            // pid is kept on a timeout, so the destructor still kills and reaps the process.
            if (os::MonotonicClock::now() > deadline) return -1;
            os::delayMs(10);
        }
        pid = -1;
        // A death by signal shows as 128 plus its number: SIGKILL, 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

TEST(SimProgram, HelpDocumentsEveryOption) {
    Child sim({"--help"});
    const std::string help = sim.read(5000);
    EXPECT_EQ(sim.wait(5000), 0);
    // The space after --answer keeps --answer-block from satisfying that check.
    for (const char* option : {"--link", "--transcript", "--no-pacing", "--latency", "--silent",
                               "--delay", "--answer ", "--answer-block", "--answer-settings",
                               "--answer-index", "--checksum", "--version", "-h, --help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(SimProgram, VersionIsTheProjectsOwn) {
    Child sim({"--version"});
    EXPECT_EQ(sim.read(5000), std::string("torvan-sim ") + TORVAN_VERSION + "\n");
    EXPECT_EQ(sim.wait(5000), 0);
}

TEST(SimProgram, RefusesWhatItCannotUse) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--answer-block", "168=55"},
          {"--delay"},
          {"--latency", "-1"},
          {"--checksum", "maybe"},
          {"--bogus"}}) {
        Child sim(arguments);
        const std::string said = sim.read(5000);
        EXPECT_EQ(sim.wait(5000), 2) << arguments[0];
        EXPECT_NE(said.find("torvan-sim: "), std::string::npos) << said;
    }
}

TEST(SimProgram, PrintsItsDeviceAnswersAndCleansUpOnSigterm) {
    // Declared before the child, so it is destroyed after it: the process is gone before its
    // directory is removed.
    TempDir dir;
    const std::string link = dir.pathOf("controller");
    Child sim({"--link", link, "--transcript", dir.pathOf("transcript"), "--answer", "0x13=110",
               "--latency", "16", "--verbose"});
    // The program keeps running, so waiting for silence would cost the full five seconds; the
    // first newline is enough.
    const std::string line = sim.read(5000, true);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.rfind("/dev/pts/", 0), 0u) << line;
    {
        ControllerClient client(link);
        // The 110 given for command 0x13 is 0x6E, the reply byte the log line below shows.
        EXPECT_EQ(client.exchange({DEV_SETTINGS}, 1), Bytes{DEV_NAK});
    }
    // --verbose: the frame as the console's trace has it, the adapter's latency in its delay.
    const std::string logged = sim.read(2000);
    EXPECT_NE(logged.find("  TX SETTINGS  RX 0x6E after 17.0 ms  | 13\n"), std::string::npos)
        << logged;
    kill(sim.pid, SIGTERM);
    // Zero means the program caught SIGTERM and exited by itself; an unhandled one would give 128
    // + 15 = 143.
    EXPECT_EQ(sim.wait(5000), 0);
    EXPECT_NE(access(link.c_str(), F_OK), 0) << "the link outlived the program";
    EXPECT_NE(dir.read("transcript").value_or("").find("\"kind\":\"settings\""), std::string::npos);
}

}  // namespace
