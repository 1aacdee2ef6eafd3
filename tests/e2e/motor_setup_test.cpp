// Config > Motor control setup: the checks, the transfer and torvan.stp.
#include <filesystem>
#include <string>

#include "harness/file_wait.h"
#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

// Drives the motor setup dialog against a simulated controller and checks what one confirmation
// leaves behind: the message on the screen, the bytes the controller received and the ten bytes of
// torvan.stp. Numbers are checked first, and a refusal sends nothing. Accepted values go out as
// the command byte 0x13 and, once it is answered, six settings bytes; the file is written even
// when the exchange fails. The MotorSetup helpers cover the dialog, and acknowledge() has to close
// a transfer's message before the next menu choice.
std::string bytesOf(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

class MotorSetup : public ControllerConsoleTest {
protected:
    void openSetup() {
        chooseMenuItem("Config", "Motor control setup");
        ASSERT_TRUE(console->waitForText("Step speed:"));
    }

    // The three numbers, typed over what the fields hold; the focus ends on PWM low.
    void typeNumbers(const std::string& stepSpeed, const std::string& pwmHigh,
                     const std::string& pwmLow) {
        // Alt+S puts the focus on the first field wherever it was, and the Tabs rely on the order
        // step speed, PWM high, PWM low. An empty string types nothing, so that field keeps its
        // old content.
        console->press('s', Mod::Alt);
        console->type(stepSpeed);
        console->press(Key::Tab);
        console->type(pwmHigh);
        console->press(Key::Tab);
        console->type(pwmLow);
    }

    // Enter confirms the dialog from a number field and from a choice cluster alike, so the tests
    // need not move the focus first.
    void confirm() { console->press(Key::Enter); }

    // The message box of a transfer, read and closed with its OK button.
    void acknowledge(const std::string& message) {
        ASSERT_TRUE(console->waitForText(message));
        console->press(Key::Enter);
        ASSERT_TRUE(console->waitForTextGone(message));
    }

    // Succeeds only when the setup dialog is back after the box, so the caller can type the next
    // values at once.
    testing::AssertionResult refusedWith(const std::string& message) {
        auto shown = console->waitForText(message);
        if (!shown) return shown;
        console->press(Key::Enter);  // the box's OK
        return console->waitForText("Step speed:");
    }
};

TEST_F(MotorSetup, AValidSetIsSentToTheControllerAndKeptInTheSettingsFile) {
    startAtTopLevel();
    openSetup();
    typeNumbers("20", "30", "5");
    console->press('p', Mod::Alt);  // Periodicity: Repeat
    console->press(Key::Down);
    console->press('r', Mod::Alt);  // Motor control mode: Different time
    console->press(Key::Down);
    confirm();
    ASSERT_TRUE(console->waitForText("Download OK."));
    EXPECT_TRUE(screen().contains("Confirm")) << screen().dump();
    acknowledge("Download OK.");
    // One time -> Repeat (1) and Different time (16) make the mode byte 17.
    EXPECT_EQ(controller->lastSettings(), (Bytes{0, 20, 17, 1, 30, 5}));
    // The same six bytes with the command in front, which also shows that nothing else was sent.
    EXPECT_EQ(received(), (Bytes{0x13, 0, 20, 17, 1, 30, 5}));
    // In the file the two choices have bytes of their own, 1 for Different time and 2 for Repeat,
    // where the controller gets them added up in one. The three numbers are bytes 5 to 7.
    EXPECT_TRUE(
        fileHolds(*console, workDir, "torvan.stp", bytesOf({0, 1, 1, 0, 0, 20, 30, 5, 0, 0})));
}

// All three numbers start out wrong and are put right one by one, so each refusal also shows that
// the field before it passed. The last set, 250, 1 and 0, is accepted and tries a limit of each
// range.
TEST_F(MotorSetup, RefusedNumbersAreReportedOneAtATimeInTheirOrder) {
    startAtTopLevel();
    openSetup();
    typeNumbers("300", "0", "-1");
    confirm();
    ASSERT_TRUE(refusedWith("Step speed value 1-250 !"));
    EXPECT_TRUE(screen().contains("300")) << "the dialog comes back with what was typed\n"
                                          << screen().dump();
    typeNumbers("250", "0", "-1");
    confirm();
    ASSERT_TRUE(refusedWith("PWM high value 1-250 !"));
    typeNumbers("250", "1", "-1");
    confirm();
    ASSERT_TRUE(refusedWith("PWM low value 0-250 !"));
    typeNumbers("250", "1", "0");
    confirm();
    acknowledge("Download OK.");
    EXPECT_EQ(controller->lastSettings(), (Bytes{0, 250, 0, 1, 1, 0}));
    EXPECT_TRUE(
        fileHolds(*console, workDir, "torvan.stp", bytesOf({0, 0, 0, 0, 0, 250, 1, 0, 0, 0})));
}

struct Refusal {
    const char* name;
    const char* stepSpeed;
    const char* message;  // null: accepted
};

class StepSpeedText : public MotorSetup, public testing::WithParamInterface<Refusal> {};

TEST_P(StepSpeedText, IsCheckedAsADecimalNumber) {
    startAtTopLevel();
    openSetup();
    typeNumbers(GetParam().stepSpeed, "1", "1");
    // typeNumbers() leaves the old number in place for an empty text, so this case has to delete
    // it by hand after the focus has moved on to PWM low.
    if (std::string(GetParam().stepSpeed).empty()) {  // an emptied field
        console->press('s', Mod::Alt);
        console->press(Key::Backspace);
        console->press(Key::Backspace);
        console->press(Key::Backspace);
    }
    confirm();
    if (GetParam().message) {
        EXPECT_TRUE(refusedWith(GetParam().message));
        // The check comes before the transfer, so not even the command byte may have reached the
        // controller.
        EXPECT_EQ(received(), Bytes{});
    } else {
        EXPECT_TRUE(console->waitForText("Download OK."));
    }
}

// Digits are read up to the first other character, so "12x" passes as 12, while a text without
// digits is refused like one out of range.
INSTANTIATE_TEST_SUITE_P(
    MotorSetup, StepSpeedText,
    testing::Values(Refusal{"Lowest", "1", nullptr}, Refusal{"Highest", "250", nullptr},
                    Refusal{"DigitsThenLetters", "12x", nullptr},
                    Refusal{"AboveTheRange", "251", "Step speed value 1-250 !"},
                    Refusal{"Zero", "0", "Step speed value 1-250 !"},
                    Refusal{"Negative", "-5", "Step speed value 1-250 !"},
                    Refusal{"NoDigits", "abc", "Step speed value 1-250 !"},
                    Refusal{"Empty", "", "Step speed value 1-250 !"}),
    [](const testing::TestParamInfo<Refusal>& test) { return test.param.name; });

struct Choice {
    const char* name;
    char hotKey;       // of the cluster's label
    // Bytes 5 to 7 are missing from the cases because they hold the three numbers.
    int settingsByte;  // where torvan.stp keeps it
};

class SecondChoice : public MotorSetup, public testing::WithParamInterface<Choice> {};

// Each cluster gives back its own setting and no other one.
TEST_P(SecondChoice, IsKeptInItsOwnByte) {
    startAtTopLevel();
    openSetup();
    typeNumbers("20", "30", "5");
    console->press(GetParam().hotKey, Mod::Alt);
    // Every cluster starts on its first choice, stored as 0, so one Down selects the second,
    // stored as 1.
    console->press(Key::Down);
    confirm();
    acknowledge("Download OK.");
    std::string expected = bytesOf({0, 0, 0, 0, 0, 20, 30, 5, 0, 0});
    // Only this byte may differ: for Steps400 the file must be 0 0 0 0 0 20 30 5 1 0.
    expected[std::size_t(GetParam().settingsByte)] = 1;
    EXPECT_TRUE(fileHolds(*console, workDir, "torvan.stp", expected));
}

INSTANTIATE_TEST_SUITE_P(
    MotorSetup, SecondChoice,
    testing::Values(Choice{"StepModeFull", 'd', 0}, Choice{"DifferentTime", 'r', 1},
                    Choice{"Repeat", 'p', 2}, Choice{"Unipolar", 'm', 3},
                    Choice{"VoltageKeepOff", 'e', 4}, Choice{"Steps400", 't', 8},
                    Choice{"UnchangedPosition", 'a', 9}),
    [](const testing::TestParamInfo<Choice>& test) { return test.param.name; });

// The dialog comes back after a refusal with the typed text, so Cancel has to drop it. Opening it
// again must show the old numbers, and neither the controller nor the file may have been touched.
TEST_F(MotorSetup, CancelAfterARefusalKeepsTheOldValues) {
    startAtTopLevel();
    openSetup();
    typeNumbers("300", "1", "1");
    confirm();
    ASSERT_TRUE(refusedWith("Step speed value 1-250 !"));
    console->press('c', Mod::Alt);
    ASSERT_TRUE(console->waitForTextGone("Step speed:"));
    openSetup();
    EXPECT_FALSE(screen().contains("300")) << screen().dump();
    EXPECT_EQ(received(), Bytes{});
    EXPECT_FALSE(workDir.exists("torvan.stp"));
}

TEST_F(MotorSetup,
       ASilentControllerGivesTheCommunicationErrorWithItsCauseAndTheFileIsStillWritten) {
    sim::Misbehaviour silent;
    silent.silent = true;
    controller->setMisbehaviour(silent);
    startAtTopLevel();
    openSetup();
    typeNumbers("7", "8", "9");
    confirm();
    ASSERT_TRUE(console->waitForText("Communication error !"));
    EXPECT_TRUE(screen().contains("Check the connect !")) << screen().dump();
    // The third line says what was awaited and where.
    EXPECT_TRUE(screen().contains("no reply to the settings command in 4 s on COM1 = " +
                                  controller->slavePath()))
        << screen().dump();
    // The six settings bytes wait for the reply to the command, so a silent controller sees the
    // command alone.
    EXPECT_EQ(received(), Bytes{0x13}) << "nothing follows an unanswered command";
    acknowledge("Communication error !");
    EXPECT_TRUE(
        fileHolds(*console, workDir, "torvan.stp", bytesOf({0, 0, 0, 0, 0, 7, 8, 9, 0, 0})));
}

TEST_F(MotorSetup, AnUnpluggedDeviceIsNamedUnderTheCommunicationError) {
    startAtTopLevel();
    // Unplugged only after the program has started, so it is the exchange that meets the fault and
    // not the opening of the port at the start.
    controller->unplug();
    openSetup();
    confirm();
    ASSERT_TRUE(console->waitForText("Communication error !"));
    EXPECT_TRUE(screen().contains(controller->slavePath())) << screen().dump();
    acknowledge("Communication error !");
    // Written after the exchange, so possibly just after the message has gone.
    EXPECT_TRUE(console->waitUntil("torvan.stp written",
                                   [this](const Screen&) { return workDir.exists("torvan.stp"); }));
}

TEST_F(MotorSetup, APluggedBackDeviceIsOpenedAgainByTheNextExchange) {
    // The program is given the path of a link and not the device's own, so the name it opens can
    // stay the same when the device comes back.
    ASSERT_EQ(controller->makeLink(workDir.pathOf("controller")), "");
    startConsole({{"TORVAN_COM1", workDir.pathOf("controller")}});
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    // The first screen has the File menu open; Esc closes it so that openSetup() starts from the
    // top level.
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    controller->unplug();
    openSetup();
    confirm();
    acknowledge("Communication error !");
    ASSERT_TRUE(controller->replug());
    openSetup();
    confirm();
    acknowledge("Download OK.");
    // Nothing was typed, so these are the start values: step speed, PWM high and PWM low 1, and a
    // mode byte of 0 for One time and Same time.
    EXPECT_EQ(controller->lastSettings(), (Bytes{0, 1, 0, 1, 1, 1}));
}

TEST_F(MotorSetup, DifferentTimeChosenMakesTheNextStartRunInDifferentTime) {
    startAtTopLevel();
    openSetup();
    console->press('r', Mod::Alt);
    console->press(Key::Down);
    confirm();
    acknowledge("Download OK.");
    console->press(Key::F10);
    ASSERT_TRUE(console->exitsWith(0));
    EXPECT_EQ(workDir.read("torvan.stp")->at(1), 1);

    // A second run in the same work directory, which can know the choice only from the file the
    // first one wrote.
    startAtTopLevel();
    openSetup();
    const auto differentTime = screen().find("Different time");
    ASSERT_TRUE(differentTime) << screen().dump();
    EXPECT_EQ(screen().textAt(differentTime->row, differentTime->col - 4, 3), "(•)")
        << screen().dump();
}

// A switch keeps the project's name; the save it proposes would drop the speeds of the
// Different-time project loaded, so it asks first, as for any file of the other mode.
TEST_F(MotorSetup, AfterASwitchTheLoadedProjectIsNotRewrittenInTheOtherFormatUnasked) {
    workDir.write("torvan.stp", bytesOf({0, 1, 0, 0, 0, 1, 1, 1, 0, 0}));
    // A project is a header line, 510 entry lines and ten macro lengths. These entries have six
    // numbers, two more than in a Same time project, and the 7 and 9 are the speeds that a save in
    // the other mode would lose.
    std::string speeds = "QuendarisTorvan_2\r\n";
    for (int entry = 0; entry < 510; ++entry) speeds += "0 7 0 9 0 0\r\n";
    for (int macro = 0; macro < 10; ++macro) speeds += "1\r\n";
    workDir.write("speeds.dat", speeds);
    startAtTopLevel();
    chooseMenuItem("File", "Load settings data from file");
    ASSERT_TRUE(console->waitForText("Load edited file"));
    console->type("speeds.dat");
    ASSERT_TRUE(console->waitForText("Name:  speeds.dat"));
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Load edited file"));

    openSetup();
    console->press('r', Mod::Alt);
    // The program started in Different time, the second choice, so Up is what leads back to Same
    // time.
    console->press(Key::Up);  // Same time
    confirm();
    acknowledge("Download OK.");

    chooseMenuItem("File", "Save settings data to file");
    ASSERT_TRUE(console->waitForText("Name:  speeds.dat")) << "the project is still proposed";
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("speeds.dat is a Different time project."));
    EXPECT_TRUE(screen().contains("Replace it?")) << screen().dump();
    // Enter must therefore refuse the replacement and return to the name; the comparison with
    // `speeds` below proves the file was left as it was.
    console->press(Key::Enter);  // the focus starts on No
    ASSERT_TRUE(console->waitForTextGone("Replace it?"));
    ASSERT_TRUE(console->waitForText("Name:  speeds.dat")) << "back to choosing a name";
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Save edited file"));
    EXPECT_TRUE(fileHolds(*console, workDir, "speeds.dat", speeds));
    // The program notes the resolved path, so any link in the work directory's path has to be
    // resolved here too before the two are compared.
    const std::string loaded = (std::filesystem::canonical(workDir.path()) / "speeds.dat").string();
    EXPECT_TRUE(
        fileHolds(*console, workDir, "torvan.cfg", "Serialport:COM1\r\nnew1.dat\r\n" + loaded))
        << "named for Different time only";
}

}  // namespace
}  // namespace e2e
