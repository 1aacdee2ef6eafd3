// A window that memory runs out for is not opened, and the trace says which.

// gtest before the framework, whose headers break <sys/wait.h> when they come first.
#include <gtest/gtest.h>

#include "serial/trace.h"
#include "tests/support/temp_dir.h"
#include "ui/commands.h"
#include "ui/exec_dialog.h"
#include "ui/out_of_memory.h"

#include <memory>
#include <new>

namespace {

TEST(OutOfMemory, TheDialogIsCancelledAndTheTraceSaysSo) {
    TempDir dir;
    Trace trace;
    ASSERT_TRUE(trace.start(dir.pathOf("trace")).ok());
    setOutOfMemoryTrace(&trace);
    const auto fails = []() -> std::unique_ptr<ConsoleDialog> { throw std::bad_alloc(); };
    EXPECT_EQ(execDialog(buildDialog(fails)), cmCancel);
    EXPECT_EQ(
        buildOrTrace([]() -> std::unique_ptr<int> { throw std::bad_alloc(); }, "the help window"),
        nullptr);
    EXPECT_NE(buildOrTrace([] { return std::make_unique<int>(7); }, "a number"), nullptr);
    setOutOfMemoryTrace(nullptr);
    ASSERT_TRUE(trace.stop().ok());

    const std::string lines = dir.read("trace").value_or("");
    EXPECT_NE(lines.find("out of memory: a dialog not opened\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("out of memory: the help window not opened\n"), std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("a number"), std::string::npos) << lines;
}

}  // namespace
