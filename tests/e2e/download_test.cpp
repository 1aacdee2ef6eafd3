// Config > Send settings data to control panel: the confirmation, the WAIT box during
// the transfer, the outcome, and the image the controller ends up with.
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

const std::string kMenuItem = "Send settings data to control panel";
const std::string kTitle = "Download data to device";
const std::string kWaitText = "Serial communication...";

// The table before any edit or load: every entry 0, 0 with flags 7, every macro one step.
Bytes startUpImage(bool differentTime) {
    const Bytes entry =
        differentTime ? Bytes{0, 0, 0, 0, 7, 1, 1, 0xFF} : Bytes{0, 0, 0, 0, 7, 0, 0, 0};
    Bytes image;
    const auto put = [&image](const Bytes& bytes, int times) {
        for (int i = 0; i < times; ++i) image.insert(image.end(), bytes.begin(), bytes.end());
    };
    for (int macro = 0; macro < 10; ++macro) {
        put(entry, 50);
        put({0x01}, 8);  // the length
        put({0xFF}, 8);
        put({0x00}, 50);  // the output lines
        put({0xFF}, 46);
    }
    put(entry, 10);  // the stored positions
    put({0xFF}, 176);
    return image;
}

Bytes commandAndImage(const Bytes& image) {
    Bytes sent{0x08};
    sent.insert(sent.end(), image.begin(), image.end());
    return sent;
}

class ConsoleDownload : public ControllerConsoleTest {
protected:
    // The line's own time would add six seconds to every transfer; the benchmark measures it.
    void SetUp() override { controller = startController(false); }

    // Late replies stretch the transfer, so the WAIT box is on the screen long enough to be seen.
    void slowController(sim::Misbehaviour misbehaviour = {}) {
        misbehaviour.delayMs = 10;
        controller->setMisbehaviour(misbehaviour);
    }

    void openConfirmation() {
        chooseMenuItem("Config", kMenuItem);
        ASSERT_TRUE(console->waitForText(kTitle));
    }

    // Confirmed with Enter on the first button, which has the focus; the WAIT box follows.
    void confirmAndSeeTheWaitBox() {
        console->press(Key::Enter);
        ASSERT_TRUE(console->waitForText(kWaitText));
        EXPECT_TRUE(screen().contains("WAIT")) << screen().dump();
        EXPECT_FALSE(screen().contains(kTitle)) << "the confirmation is gone\n" << screen().dump();
    }

    testing::AssertionResult outcomeShownWithoutTheWaitBox(const std::string& message,
                                                           const std::string& title) {
        auto shown = console->waitForText(message);
        if (!shown) return shown;
        if (!screen().contains(title))
            return testing::AssertionFailure() << "no " << title << "\n" << screen().dump();
        if (screen().contains(kWaitText))
            return testing::AssertionFailure() << "the WAIT box is still up\n" << screen().dump();
        return testing::AssertionSuccess();
    }
};

TEST_F(ConsoleDownload, SendsTheStartUpTableWhileTheWaitBoxShowsAndConfirms) {
    slowController();
    startAtTopLevel();
    openConfirmation();
    const std::optional<Pos> cancel = screen().find("Cancel");
    ASSERT_TRUE(cancel) << screen().dump();
    EXPECT_TRUE(screen().findOnRow(cancel->row, "Download", 0)) << "the two buttons side by side\n"
                                                                << screen().dump();
    confirmAndSeeTheWaitBox();
    EXPECT_TRUE(outcomeShownWithoutTheWaitBox("Download OK.", "Confirm"));

    const Bytes image = startUpImage(false);
    EXPECT_EQ(controller->lastTable(), image);
    EXPECT_TRUE(receivedExactly(commandAndImage(image)));

    console->press(Key::Enter);  // the box's OK: back at the top level
    ASSERT_TRUE(console->waitForTextGone("Download OK."));
    console->press(Key::F10);
    EXPECT_TRUE(console->exitsWith(0));
}

TEST_F(ConsoleDownload, DifferentTimeSendsTheSpeedsInTheEntries) {
    // torvan.stp with the motion mode byte (the second) at Different time.
    workDir.write("torvan.stp", std::string("\x00\x01\x00\x00\x00\x01\x01\x01\x00\x00", 10));
    slowController();
    startAtTopLevel();
    openConfirmation();
    confirmAndSeeTheWaitBox();
    EXPECT_TRUE(outcomeShownWithoutTheWaitBox("Download OK.", "Confirm"));
    EXPECT_EQ(controller->lastTable(), startUpImage(true));
}

TEST_F(ConsoleDownload, AWriteErrorOfTheControllerIsShownAfterTheWaitBoxIsGone) {
    sim::Misbehaviour nak;
    nak.blockAnswers[100] = 110;
    slowController(nak);
    startAtTopLevel();
    openConfirmation();
    confirmAndSeeTheWaitBox();
    EXPECT_TRUE(outcomeShownWithoutTheWaitBox("EEPROM write error !", "Error"));
    const Bytes image = startUpImage(false);
    EXPECT_TRUE(receivedExactly(commandAndImage(Bytes(image.begin(), image.begin() + 101 * 32))));
}

// The blocks acknowledged so far, as the WAIT box counts them; nothing when it shows no count.
std::optional<int> blocksShown(const Screen& screen) {
    const std::optional<Pos> count = screen.find(" of 168 blocks, ");
    if (!count) return std::nullopt;
    const std::string row = screen.row(count->row);  // UTF-8: search it as bytes
    const size_t end = row.find(" of 168 blocks, ");
    const size_t start = row.find_last_not_of("0123456789", end - 1) + 1;
    if (start == end) return std::nullopt;
    return std::stoi(row.substr(start, end - start));
}

TEST_F(ConsoleDownload, TheWaitBoxCountsTheBlocksAndTheSecondsLeft) {
    // Slow enough to see the count twice: the harness reads a second of steady output
    // before it looks.
    sim::Misbehaviour slower;
    slower.delayMs = 45;
    controller->setMisbehaviour(slower);
    startAtTopLevel();
    openConfirmation();
    confirmAndSeeTheWaitBox();
    std::optional<int> first;
    ASSERT_TRUE(console->waitUntil("a block count", [&](const Screen& s) {
        first = blocksShown(s);
        return first.has_value();
    }));
    ASSERT_TRUE(screen().contains(" s left")) << screen().dump();
    // Counted on while the blocks go down, inside the box, never past the last block.
    ASSERT_TRUE(console->waitUntil("a higher block count", [&](const Screen& s) {
        const std::optional<int> now = blocksShown(s);
        return now && *now > *first && *now <= 168;
    }));
    const std::optional<Pos> wait = screen().find("Serial communication...");
    const std::optional<Pos> count = screen().find(" of 168 blocks");
    ASSERT_TRUE(wait && count) << screen().dump();
    EXPECT_EQ(count->row, wait->row + 1) << "the count stands under the text\n" << screen().dump();
    EXPECT_TRUE(outcomeShownWithoutTheWaitBox("Download OK.", "Confirm"));
    EXPECT_FALSE(screen().contains(" of 168 blocks")) << screen().dump();
    const Bytes image = startUpImage(false);
    EXPECT_TRUE(receivedExactly(commandAndImage(image))) << "the count changes no byte";
}

// The cause stays on one line of the box: a device named by a long by-id path keeps its end,
// which names the adapter, and loses its start.
TEST_F(ConsoleDownload, AMissingChecksumIsNamedOnOneLineWithTheAdaptersEnd) {
    const std::string adapter = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    ASSERT_EQ(mkdir(workDir.pathOf("by-id").c_str(), 0755), 0);
    const std::string device = workDir.pathOf("by-id/" + adapter);
    ASSERT_EQ(symlink(controller->slavePath().c_str(), device.c_str()), 0);
    sim::Misbehaviour missing;
    missing.checksum = sim::Checksum::Missing;
    controller->setMisbehaviour(missing);
    startAtTopLevel({{"TORVAN_COM1", device}});
    openConfirmation();
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Checksum error !", std::chrono::seconds(20)));
    const std::optional<Pos> line = screen().find("no reply to the checksum in 4 s on COM1 = ...");
    ASSERT_TRUE(line) << screen().dump();
    EXPECT_NE(screen().row(line->row).find("A50285BI-if00-port0 "), std::string::npos)
        << screen().dump();
}

struct EndedDownload {
    const char* name;
    int signal;
    int delayMs;          // every reply this late
    int unansweredBlock;  // counted from 0; -1 for none
};

class DownloadEndedBySignal : public ConsoleDownload,
                              public testing::WithParamInterface<EndedDownload> {};

// A signal amid the blocks ends the download before the next block, never inside one, and
// the console ends once the reply awaited has come or its wait is over.
TEST_P(DownloadEndedBySignal, EndsAtTheNextBlockBoundaryDropsDtrAndExits) {
    sim::Misbehaviour misbehaviour;
    misbehaviour.delayMs = GetParam().delayMs;
    if (GetParam().unansweredBlock >= 0)
        misbehaviour.blockAnswers[GetParam().unansweredBlock] = sim::ANSWER_NONE;
    controller->setMisbehaviour(misbehaviour);
    const std::optional<termios> found = controller->lineSettings();
    ASSERT_TRUE(found);
    startConsole({}, {"--trace", workDir.pathOf("line.trace")});
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    openConfirmation();
    confirmAndSeeTheWaitBox();
    constexpr int BLOCKS_BEFORE = 3;
    ASSERT_TRUE(controller->waitForFrames(1 + BLOCKS_BEFORE, 30000));  // the command first
    ASSERT_EQ(kill(console->pid(), GetParam().signal), 0);
    ASSERT_TRUE(console->exitsWith(128 + GetParam().signal));

    const std::optional<std::string> trace = workDir.read("line.trace");
    ASSERT_TRUE(trace);
    const std::string ended =
        std::string("download ended by SIG") + sigabbrev_np(GetParam().signal) + " after ";
    const size_t at = trace->find(ended);
    ASSERT_NE(at, std::string::npos) << *trace;
    size_t digits = 0;
    const int blocks = std::stoi(trace->substr(at + ended.size()), &digits);
    const std::string rest = " of 168 blocks\n";
    EXPECT_EQ(trace->compare(at + ended.size() + digits, rest.size(), rest), 0) << *trace;
    // The block on the line when the signal came may still go; never one more.
    EXPECT_GE(blocks, BLOCKS_BEFORE);
    EXPECT_LE(blocks, BLOCKS_BEFORE + 1);
    const size_t dtr = trace->find("DTR off");
    EXPECT_TRUE(dtr != std::string::npos && dtr > at) << *trace;
    EXPECT_EQ(trace->find("Communication error"), std::string::npos) << *trace;

    const Bytes image = startUpImage(false);
    EXPECT_TRUE(receivedExactly(commandAndImage(Bytes(image.begin(), image.begin() + blocks * 32))))
        << "whole blocks only";
    for (const sim::Frame& frame : controller->frames())
        EXPECT_TRUE(frame.complete) << frame.kind << " " << frame.index;
    EXPECT_TRUE(controller->lastTable().empty());
    const std::optional<termios> left = controller->lineSettings();
    ASSERT_TRUE(left);
    EXPECT_EQ(cfgetospeed(&*left), cfgetospeed(&*found)) << "the port's own settings given back";
    EXPECT_EQ(left->c_cflag, found->c_cflag);
}

INSTANTIATE_TEST_SUITE_P(ConsoleDownload, DownloadEndedBySignal,
                         testing::Values(EndedDownload{"TermWhileRepliesAreSlow", SIGTERM, 300, -1},
                                         EndedDownload{"HupWhileABlockIsUnanswered", SIGHUP, 0, 2}),
                         [](const testing::TestParamInfo<EndedDownload>& test) {
                             return test.param.name;
                         });

TEST_F(ConsoleDownload, CancelSendsNothing) {
    startAtTopLevel();
    openConfirmation();
    console->press(Key::Tab);  // from Download to Cancel
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone(kTitle));
    EXPECT_TRUE(receivedExactly({}));
    EXPECT_FALSE(screen().contains("Error")) << screen().dump();
}

TEST_F(ConsoleDownload, EscSendsNothing) {
    startAtTopLevel();
    openConfirmation();
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone(kTitle));
    EXPECT_TRUE(receivedExactly({}));
}

}  // namespace
}  // namespace e2e
