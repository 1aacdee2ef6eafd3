// A window that memory runs out for is not opened, and the sink is told which.

// gtest before the framework, whose headers break <sys/wait.h> when they come first.
#include <gtest/gtest.h>

#include "ui/commands.h"
#include "ui/exec_dialog.h"
#include "ui/out_of_memory.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

TEST(OutOfMemory, TheDialogIsCancelledAndTheSinkIsToldWhich) {
    std::vector<std::string> lines;
    setOutOfMemorySink([&lines](const std::string& line) { lines.push_back(line); });
    const auto fails = []() -> std::unique_ptr<ConsoleDialog> { throw std::bad_alloc(); };
    EXPECT_EQ(execDialog(buildDialog(fails)), cmCancel);
    EXPECT_EQ(
        buildOrTrace([]() -> std::unique_ptr<int> { throw std::bad_alloc(); }, "the help window"),
        nullptr);
    EXPECT_NE(buildOrTrace([] { return std::make_unique<int>(7); }, "a number"), nullptr);
    setOutOfMemorySink(nullptr);
    // Without a sink the line goes nowhere, and nothing breaks.
    traceOutOfMemory("a window after the console");

    EXPECT_EQ(lines, (std::vector<std::string>{"out of memory: a dialog not opened",
                                               "out of memory: the help window not opened"}));
}

}  // namespace
