// Config > Macro programs settings: the list, the step dialogs of both motion modes, GOTO,
// End, the checks and what ends up in the table the controller receives.
#include <string>

#include "tests/e2e/editor_console.h"

namespace e2e {
namespace {

// Drives the macro editor by keys, as an operator would, and compares the result in three places:
// the fields on the screen, the table image downloaded to the controller and the lines of the
// saved project. The fixture's helpers follow the operator's path: startEditing() goes through the
// menu and the list to step 1, gotoStep() jumps between steps and leaveEditor() returns to the top
// level. They wait for the screen they lead to, so the next key meets the dialog it is meant for.
// Macros and steps count from 1 in the dialogs but from 0 in the image and project helpers.
const std::string kXRefused = "Position X value -65535->65535 !";
const std::string kYRefused = "Position Y value -65535->65535 !";
const std::string kDelayRefused = "Delay value 0-30 !";
const std::string kSpeedXRefused = "Speed X value 1->250 !";
const std::string kSpeedYRefused = "Speed Y value 1->250 !";
const std::string kGotoRefused = "Step value 1-50 !";
// The brackets here are part of the item's own label and do not change; its state is in the
// separate box to the left, which outputBox() reads.
const std::string kOutputItem = "low[ ], high[X]";

// Offsets from the start of a label to the text of its input line, which keeps one cell of
// margin, from the dialogs' layouts.
constexpr int DISTANCE_OFFSET = 15;  // "Position X:" at 2, its line at 16
constexpr int SPEED_OFFSET = 11;     // "Speed X:" at 26, its line at 36
constexpr int GOTO_OFFSET = 18;      // "Goto position:" at 2, its line at 19
// Counted back from a row's label to its mark: 24 - 14 = 10. The label includes its leading space.
constexpr int LIST_MARK_OFFSET = 10;
constexpr int TITLE_ROW =
    22;  // from 0: three rows above the bottom of 25  // " Macro  1" at 24, its mark at 14

class MacroEditor : public EditorConsoleTest {
protected:
    void openEditor() {
        // A failed ASSERT returns only from the helper it stands in, and the test body runs on.
        // This check keeps later helpers from pressing keys on a screen that was never reached.
        if (HasFatalFailure()) return;
        chooseMenuItem("Config", "Macro programs settings");
        ASSERT_TRUE(console->waitForText("Macro 10"));
    }

    // The number is padded to two places, so " Macro  1" cannot match inside " Macro 10".
    static std::string listRow(int macro) { return numbered(" Macro %2d", macro); }

    // From the list, chosen on Macro `from`: Edit on `macro`, which opens at its step 1.
    void editMacro(int macro, int from = 1) {
        if (HasFatalFailure()) return;
        // Down is pressed macro - from times, so macro 5 from row 1 takes four. A macro above
        // `from` gets no key at all and fails at the check below.
        for (int row = from; row < macro; ++row) console->press(Key::Down);
        // Checked before Enter, so a key that went astray is reported here and not as a wrong
        // macro opened.
        ASSERT_TRUE(rowChosen(listRow(macro), LIST_MARK_OFFSET));
        console->press(Key::Enter);
        ASSERT_TRUE(stepOpen(macro, 1));
    }

    void startEditing(int macro) {
        startAtTopLevel();
        openEditor();
        editMacro(macro);
    }

    // The step dialog's header: "Macro m /" and "Position s" beside it.
    testing::AssertionResult stepOpen(int macro, int step) {
        // This helper returns a result where the others return nothing, so an earlier fatal
        // failure has to be passed on as a failed result.
        if (HasFatalFailure()) return lost();
        const std::string head = numbered("Macro %d /", macro);
        // The space after the number keeps step 1 from matching "Position 10"; the slash does the
        // same for the macro.
        const std::string position = numbered("Position %d ", step);
        return console->waitUntil(head + " " + position, [head, position](const Screen& s) {
            const auto at = s.find(head);
            // With a refusal box up, the header behind it may still be readable; the step counts
            // as open only when no "Error" is left on the screen.
            return at && s.findOnRow(at->row, position, at->col) && !s.contains("Error");
        });
    }

    // Stored numbers come back right-aligned to the field's width, as "   -10", while refused text
    // comes back as it was typed, as "70000". The padding in the expected strings therefore tells
    // the two apart.
    std::string x() const { return fieldRightOf("Position X:", DISTANCE_OFFSET, 6); }
    std::string y() const { return fieldRightOf("Position Y:", DISTANCE_OFFSET, 6); }
    std::string delay() const { return fieldRightOf("Delay:", DISTANCE_OFFSET, 2); }
    std::string speedX() const { return fieldRightOf("Speed X:", SPEED_OFFSET, 3); }
    std::string speedY() const { return fieldRightOf("Speed Y:", SPEED_OFFSET, 3); }
    std::string outputBox() const {
        const auto at = screen().find(kOutputItem);
        // The box is the three cells that start four to the left of the label, "[ ]" or "[×]". The
        // placeholder makes a missing dialog show up as a plain mismatch.
        return at ? screen().textAt(at->row, at->col - 4, 3) : "<no output box>";
    }

    void openGoto() {
        if (HasFatalFailure()) return;
        console->press('g', Mod::Alt);
        ASSERT_TRUE(console->waitForText("Goto position:"));
    }

    // GOTO stays inside the macro being edited; `macro` is needed only to check the header that
    // follows.
    void gotoStep(int macro, int step) {
        openGoto();
        console->type(std::to_string(step));
        console->press(Key::Enter);
        ASSERT_TRUE(stepOpen(macro, step));
    }

    // Esc from a step dialog leaves the editor for the top level.
    void leaveEditor() {
        if (HasFatalFailure()) return;
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Position X:"));
        // Esc in a step differs from End here: End brings the list back, Esc must not.
        ASSERT_FALSE(screen().contains("Select:")) << "the list came back\n" << screen().dump();
    }
};

TEST_F(MacroEditor, TheListOpensOnMacro1WithTheTenRowsBesideTheirMarks) {
    startAtTopLevel();
    openEditor();
    EXPECT_TRUE(screen().contains("new1.dat")) << "the project is the title\n" << screen().dump();
    const auto first = screen().find(listRow(1));
    ASSERT_TRUE(first) << screen().dump();
    const auto select = screen().find("Select:");
    ASSERT_TRUE(select) << screen().dump();
    EXPECT_EQ(select->row, first->row - 1) << screen().dump();
    // With the rows at column 24 the marks are at 14, and the label starts one cell before them,
    // at 13.
    EXPECT_EQ(select->col, first->col - LIST_MARK_OFFSET - 1) << "the label stands over the marks\n"
                                                              << screen().dump();
    for (int macro = 1; macro <= 10; ++macro) {
        const auto row = screen().find(listRow(macro));
        ASSERT_TRUE(row) << "Macro " << macro << "\n" << screen().dump();
        EXPECT_EQ(row->row, first->row + macro - 1);
        EXPECT_EQ(row->col, first->col);
        // Only the first row may carry the dot, so a second marked row fails as surely as a
        // missing one.
        EXPECT_EQ(screen().textAt(row->row, row->col - LIST_MARK_OFFSET, 3),
                  macro == 1 ? "(•)" : "( )")
            << "Macro " << macro << "\n"
            << screen().dump();
    }
    EXPECT_TRUE(screen().contains("Edit")) << screen().dump();
    EXPECT_TRUE(screen().contains("Cancel")) << screen().dump();
}

TEST_F(MacroEditor, CancelInTheListLeavesWithNothingEdited) {
    startAtTopLevel();
    openEditor();
    console->press('c', Mod::Alt);
    ASSERT_TRUE(console->waitForTextGone("Macro 10"));
    // F10 must end the program without the question about saving that an edited project brings up.
    console->press(Key::F10);
    EXPECT_TRUE(console->exitsWith(0)) << "nothing to save";
}

TEST_F(MacroEditor, AStoredStepComesBackFromItsMirrorsAndGoesOutWithItsDirectionsAndRatio) {
    startEditing(2);
    EXPECT_EQ(x(), "     0");
    EXPECT_EQ(delay(), " 0");
    EXPECT_EQ(outputBox(), "[ ]");
    // The values are chosen to set different parts of the entry: a negative X, a longer Y, a delay
    // and the output.
    typeInto('x', "-10");
    typeInto('y', "20");
    typeInto('d', "5");
    // Alt+O only moves the focus to the output box; Space is what toggles it.
    console->press('o', Mod::Alt);
    console->press(' ');  // high
    console->press(Key::Enter);
    ASSERT_TRUE(stepOpen(2, 2));
    EXPECT_EQ(x(), "     0") << "step 2 shows its own values";
    typeInto('x', "-40000");
    console->press(Key::Enter);
    ASSERT_TRUE(stepOpen(2, 3));

    // Going back through GOTO shows the values as they were stored, not text left over in a field.
    gotoStep(2, 1);
    EXPECT_EQ(x(), "   -10");
    EXPECT_EQ(y(), "    20");
    EXPECT_EQ(delay(), " 5");
    EXPECT_EQ(outputBox(), "[×]") << screen().dump();
    gotoStep(2, 2);
    EXPECT_EQ(x(), "-40000");
    leaveEditor();

    const Bytes image = downloadedTable();
    // |X| 10, Y 20: X negative, Y the longer axis, delay 5 -> 46; the ratio 2 encoded.
    EXPECT_EQ(imageEntry(image, 1, 0), (Bytes{0, 10, 0, 20, 46, 255, 254, 212}));
    // The output is kept apart from the eight bytes of the entry. In those, the fifth byte adds up
    // as 2 for Y not negative, 4 for Y the longer axis and 5 * 8 for the delay, which is 46; X is
    // negative, so its 1 is missing.
    EXPECT_EQ(imageOutput(image, 1, 0), 1);
    // X the longer axis, Y 0: no ratio is computed, the fields keep their start values.
    EXPECT_EQ(imageEntry(image, 1, 1), (Bytes{0x9C, 0x40, 0, 0, 2, 0, 0, 0}));
    // Steps 1 and 2 were both stored, yet the macro still runs one step, because only End moves
    // the length.
    EXPECT_EQ(imageLength(image, 1), 1) << "OK-Next leaves the length";
    EXPECT_TRUE(quitAsksToSave());
}

TEST_F(MacroEditor, TabWalksTheFieldsTheOutputAndTheThreeButtonsInTheirOrder) {
    startEditing(1);
    // Typed without a hot key on purpose: the test would fail if the dialog opened with the focus
    // elsewhere.
    console->type("1");  // the first field has the focus
    console->press(Key::Tab);
    console->type("2");
    console->press(Key::Tab);
    console->type("3");
    console->press(Key::Tab);
    console->press(' ');                                                  // output high
    // The first Tab leaves the output box for OK-Next, the second reaches Goto and the third End.
    // Enter then presses the focused End, not OK-Next.
    for (int button = 0; button < 3; ++button) console->press(Key::Tab);  // OK-Next, Goto, End
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Select:")) << "End ends the macro";
    // The list comes back on the macro just ended, so Enter alone opens it again and shows what
    // End stored.
    console->press(Key::Enter);
    ASSERT_TRUE(stepOpen(1, 1));
    EXPECT_EQ(x(), "     1");
    EXPECT_EQ(y(), "     2");
    EXPECT_EQ(delay(), " 3");
    EXPECT_EQ(outputBox(), "[×]");
}

struct FieldCase {
    const char* name;
    char hotKey;
    const char* text;
    const char* shown;  // the stored mirror, when accepted
    // Null means the step must be accepted. Otherwise it points to one of the texts above, and
    // `shown` is not read.
    const std::string* refusal;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

class StepField : public MacroEditor, public testing::WithParamInterface<FieldCase> {};

// An accepted value is read back from step 1 after a visit to step 2, which proves it was stored.
// A refused one must leave the dialog on step 1 with the typed text still in the field.
TEST_P(StepField, IsCheckedWhenTheStepIsStored) {
    const FieldCase& c = GetParam();
    startEditing(1);
    typeInto(c.hotKey, c.text);
    console->press(Key::Enter);
    if (c.refusal) {
        ASSERT_TRUE(refusedWith(*c.refusal));
        ASSERT_TRUE(stepOpen(1, 1)) << "the dialog comes back";
        // Only 'x' and 'd' can be told apart here: a case with another hot key would be compared
        // with the delay, so a new field needs its own reader in both branches.
        EXPECT_EQ(c.hotKey == 'x' ? x() : delay(), c.text) << "with what was typed";
        return;
    }
    ASSERT_TRUE(stepOpen(1, 2));
    gotoStep(1, 1);
    EXPECT_EQ(c.hotKey == 'x' ? x() : delay(), c.shown);
}

// Each limit is tried on both sides, 65535 and 65536, -65535 and -65536, 30 and 31. An emptied
// distance or delay is accepted and stored as 0.
INSTANTIATE_TEST_SUITE_P(
    SameTime, StepField,
    testing::Values(FieldCase{"XHighest", 'x', "65535", " 65535", nullptr},
                    FieldCase{"XLowest", 'x', "-65535", "-65535", nullptr},
                    FieldCase{"XEmptyIsZero", 'x', "", "     0", nullptr},
                    FieldCase{"XAboveTheRange", 'x', "65536", nullptr, &kXRefused},
                    FieldCase{"XBelowTheRange", 'x', "-65536", nullptr, &kXRefused},
                    FieldCase{"DelayHighest", 'd', "30", "30", nullptr},
                    FieldCase{"DelayEmptyIsZero", 'd', "", " 0", nullptr},
                    FieldCase{"DelayAboveTheRange", 'd', "31", nullptr, &kDelayRefused}),
    [](const testing::TestParamInfo<FieldCase>& test) { return test.param.name; });

// Only one refusal is shown per attempt. Y's bad text has to survive the first one, since it is
// not typed again before the second Enter reports it.
TEST_F(MacroEditor, WithBothDistancesOutOfRangeXIsReportedFirstThenY) {
    startEditing(1);
    typeInto('x', "70000");
    typeInto('y', "-70000");
    console->press(Key::Enter);
    ASSERT_TRUE(refusedWith(kXRefused));
    ASSERT_TRUE(stepOpen(1, 1));
    EXPECT_EQ(x(), "70000");
    EXPECT_EQ(y(), "-70000");
    typeInto('x', "1");
    console->press(Key::Enter);
    ASSERT_TRUE(refusedWith(kYRefused));
    ASSERT_TRUE(stepOpen(1, 1));
    typeInto('y', "2");
    console->press(Key::Enter);
    EXPECT_TRUE(stepOpen(1, 2));
}

// Steps stored with OK-Next past the macro's last are kept but not run: the title row says
// so when the editor closes, until the next key; a macro ended with End has nothing to tell.
TEST_F(MacroEditor, StepsPastTheLastAreToldOnTheTitleRowWhenTheEditorCloses) {
    const std::string notice = "Macro 2 ends at step 1; End sets the last step.";
    startEditing(2);
    console->press(Key::Enter);  // OK-Next: step 1, the macro's one
    ASSERT_TRUE(stepOpen(2, 2));
    console->press(Key::Enter);  // step 2, past it
    ASSERT_TRUE(stepOpen(2, 3));
    leaveEditor();
    EXPECT_TRUE(console->waitForTextOnRow(TITLE_ROW, notice));
    console->press(Key::Right);
    // The row must also have its usual text back, so a row that was merely blanked does not pass.
    EXPECT_TRUE(console->waitUntil("the notice gone", [&](const Screen& s) {
        return !s.rowContains(TITLE_ROW, notice) && s.rowContains(TITLE_ROW, "Same time");
    }));

    openEditor();
    editMacro(2);
    gotoStep(2, 2);
    // End raises the length from 1 to 2, so the step stored earlier is no longer past the last and
    // nothing is left to tell.
    console->press('e', Mod::Alt);  // End: step 2 is the last
    ASSERT_TRUE(console->waitForText("Select:"));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Select:"));
    // There is no text to wait for when the notice must stay away, so the screen is left to come
    // to rest before it is checked.
    console->settle();
    EXPECT_FALSE(screen().rowContains(TITLE_ROW, "ends at step")) << screen().dump();
}

// Step 50 is the last a macro has, so OK-Next goes round to step 1. The value is still stored, at
// index 49, with a fifth byte of 1 + 2 = 3: neither axis is negative and there is no delay.
TEST_F(MacroEditor, OkNextOnStep50OpensStep1AndKeepsTheLength) {
    startEditing(1);
    gotoStep(1, 50);
    typeInto('x', "5");
    console->press(Key::Enter);
    ASSERT_TRUE(stepOpen(1, 1));
    gotoStep(1, 50);
    EXPECT_EQ(x(), "     5") << "GOTO opens the step with its stored values";
    leaveEditor();
    const Bytes image = downloadedTable();
    EXPECT_EQ(imageEntry(image, 0, 49), (Bytes{0, 5, 0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(imageLength(image, 0), 1);
}

TEST_F(MacroEditor, GotoRefusesNumbersOutside1To50AndComesBackEmpty) {
    startEditing(1);
    openGoto();
    // Each text is typed straight into the dialog that came back, so the rounds rely on the field
    // being empty. Otherwise "51" would be added to the "0" before it.
    for (const char* text : {"0", "51", ""}) {
        SCOPED_TRACE(std::string("GOTO \"") + text + "\"");
        console->type(text);
        console->press(Key::Enter);
        ASSERT_TRUE(refusedWith(kGotoRefused));
        ASSERT_TRUE(console->waitForText("Goto position:"));
        EXPECT_EQ(fieldRightOf("Goto position:", GOTO_OFFSET, 3), "") << screen().dump();
    }
    console->type("50");
    console->press(Key::Enter);
    EXPECT_TRUE(stepOpen(1, 50));
}

// Opening GOTO does not store the step, so the 123 is lost. Esc here closes only GOTO and returns
// to the step, where Esc in the step itself would leave the editor.
TEST_F(MacroEditor, EscInGotoReopensTheStepWithItsStoredValuesNotWhatWasTyped) {
    startEditing(1);
    typeInto('x', "123");
    openGoto();
    console->type("7");
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Goto position:"));
    ASSERT_TRUE(stepOpen(1, 1));
    EXPECT_EQ(x(), "     0");
}

TEST_F(MacroEditor, EndOnStep7SetsTheLengthAndTheListComesBackOnThatMacro) {
    startEditing(3);
    gotoStep(3, 7);
    typeInto('x', "-7");
    typeInto('y', "3");
    typeInto('d', "30");
    console->press('o', Mod::Alt);
    console->press(' ');
    console->press('e', Mod::Alt);
    ASSERT_TRUE(console->waitForText("Select:"));
    ASSERT_TRUE(rowChosen(listRow(3), LIST_MARK_OFFSET));
    console->press(Key::Enter);
    ASSERT_TRUE(stepOpen(3, 1)) << "the macro opens again at its first step";
    leaveEditor();
    const auto project = savedProjectLines("new1.dat");
    // Entries follow each other with 50 to a macro, so step 7 of macro 3 is 2 * 50 + 6 = 106. The
    // line holds X and Y six wide, the delay two wide and the output.
    EXPECT_EQ(projectEntry(project, 2 * 50 + 6), "    -7      3 30 1");
    // The other nine macros are checked too, so a length written to the wrong macro is caught.
    for (int macro = 0; macro < 10; ++macro)
        EXPECT_EQ(projectLength(project, macro), macro == 2 ? "7" : "1") << "macro " << macro + 1;
}

// Macro 3 is marked because the End came from it, not because a key chose it. Space must not move
// that mark, and Up must count from it and reach 2, not start again from the first row.
TEST_F(MacroEditor, SpaceKeepsTheMacroTheListReopensOnAndTheArrowsMoveOnFromIt) {
    startEditing(3);
    console->press('e', Mod::Alt);
    ASSERT_TRUE(console->waitForText("Select:"));
    ASSERT_TRUE(rowChosen(listRow(3), LIST_MARK_OFFSET));
    console->press(' ');
    console->press(Key::Enter);
    ASSERT_TRUE(stepOpen(3, 1)) << "Space kept macro 3";
    console->press('e', Mod::Alt);
    ASSERT_TRUE(console->waitForText("Select:"));
    console->press(Key::Up);
    ASSERT_TRUE(rowChosen(listRow(2), LIST_MARK_OFFSET));
    console->press(Key::Enter);
    EXPECT_TRUE(stepOpen(2, 1));
}

TEST_F(MacroEditor, CancelInTheListAfterAnEndLeavesTheEditor) {
    startEditing(4);
    console->press('e', Mod::Alt);
    ASSERT_TRUE(console->waitForText("Select:"));
    ASSERT_TRUE(rowChosen(listRow(4), LIST_MARK_OFFSET));
    console->press('c', Mod::Alt);
    ASSERT_TRUE(console->waitForTextGone("Select:"));
    EXPECT_FALSE(screen().contains("Position X:")) << screen().dump();
    // Index 3 is macro 4. The End on its first step gave it the length 1, and Cancel afterwards
    // leaves that alone.
    EXPECT_EQ(imageLength(downloadedTable(), 3), 1);
}

// A refused End stays pending: once the value is corrected, OK-Next stores step 2 and brings up
// the list where it would otherwise open step 3. The length becomes 2, the step where the End was
// completed.
TEST_F(MacroEditor, AnEndRefusedThenCorrectedWithOkNextEndsTheMacroThere) {
    startEditing(1);
    console->press(Key::Enter);
    ASSERT_TRUE(stepOpen(1, 2));
    typeInto('x', "70000");
    console->press('e', Mod::Alt);
    ASSERT_TRUE(refusedWith(kXRefused));
    ASSERT_TRUE(stepOpen(1, 2));
    typeInto('x', "9");
    console->press(Key::Enter);  // OK-Next
    ASSERT_TRUE(console->waitForText("Select:")) << "the End is completed";
    ASSERT_TRUE(rowChosen(listRow(1), LIST_MARK_OFFSET));
    console->press('c', Mod::Alt);
    ASSERT_TRUE(console->waitForTextGone("Select:"));
    const Bytes image = downloadedTable();
    EXPECT_EQ(imageEntry(image, 0, 1), (Bytes{0, 9, 0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(imageLength(image, 0), 2);
}

// The pending End belongs to the macro and not to the step it was pressed on, so it follows the
// jump. OK-Next on step 5 makes the length 5, not 1.
TEST_F(MacroEditor, AnEndRefusedThenAGotoEndsTheMacroAtTheStepJumpedTo) {
    startEditing(6);
    typeInto('d', "31");
    console->press('e', Mod::Alt);
    ASSERT_TRUE(refusedWith(kDelayRefused));
    ASSERT_TRUE(stepOpen(6, 1));
    gotoStep(6, 5);
    console->press(Key::Enter);  // OK-Next stores step 5 and completes the End
    ASSERT_TRUE(console->waitForText("Select:"));
    ASSERT_TRUE(rowChosen(listRow(6), LIST_MARK_OFFSET));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Select:"));
    EXPECT_EQ(imageLength(downloadedTable(), 5), 5);
}

TEST_F(MacroEditor, EscInAStepLeavesTheEditorWithTheStoredStepsKept) {
    startEditing(1);
    typeInto('x', "11");
    console->press(Key::Enter);
    ASSERT_TRUE(stepOpen(1, 2));
    typeInto('x', "22");
    console->press(Key::Enter);
    ASSERT_TRUE(stepOpen(1, 3));
    typeInto('x', "33");
    leaveEditor();
    const Bytes image = downloadedTable();
    // Byte 1 is the low half of the X distance, which is enough for values below 256.
    EXPECT_EQ(imageEntry(image, 0, 0)[1], 11);
    EXPECT_EQ(imageEntry(image, 0, 1)[1], 22);
    EXPECT_EQ(imageEntry(image, 0, 2)[1], 0) << "the step left with Esc is not stored";
    EXPECT_EQ(imageLength(image, 0), 1);
    EXPECT_TRUE(quitAsksToSave());
}

// An End whose values were refused does not outlive the editor: the next run stores the
// same step with OK-Next and simply goes on.
TEST_F(MacroEditor, LeavingTheEditorDropsAPendingEnd) {
    startEditing(1);
    typeInto('x', "70000");
    console->press('e', Mod::Alt);
    ASSERT_TRUE(refusedWith(kXRefused));
    ASSERT_TRUE(stepOpen(1, 1));
    leaveEditor();
    openEditor();
    editMacro(1);
    // The same key would bring up the list if the End were still pending; opening step 2 shows
    // that it was dropped.
    console->press(Key::Enter);
    ASSERT_TRUE(stepOpen(1, 2));
    leaveEditor();
    EXPECT_EQ(imageLength(downloadedTable(), 0), 1);
}

class DifferentTimeMacroEditor : public MacroEditor {
protected:
    // The settings file must be in place before the program starts, since that is when it takes
    // its motion mode. The tests start it themselves, after SetUp().
    void SetUp() override {
        MacroEditor::SetUp();
        workDir.write("torvan.stp", kDifferentTimeSettings);
    }
};

// X 300 is stored as 1 * 256 + 44, and Y as its size 100 with the sign left to the fifth byte,
// where the missing 2 marks it negative. The start speeds are 1, so 250 and 7 can only come from
// the typing.
TEST_F(DifferentTimeMacroEditor, StoresBothSpeedsAndAlwaysLetsYLead) {
    startEditing(5);
    EXPECT_TRUE(screen().contains("new2.dat")) << screen().dump();
    EXPECT_EQ(speedX(), "  1");
    EXPECT_EQ(speedY(), "  1");
    // The unit is looked for on the speed's own row, so the same text elsewhere would not do.
    EXPECT_TRUE(screen().findOnRow(screen().find("Speed X:")->row, "*200us")) << screen().dump();
    typeInto('x', "300");
    typeInto('s', "250");
    typeInto('y', "-100");
    typeInto('p', "7");
    typeInto('d', "2");
    console->press(Key::Enter);
    ASSERT_TRUE(stepOpen(5, 2));
    gotoStep(5, 1);
    EXPECT_EQ(x(), "   300");
    EXPECT_EQ(speedX(), "250");
    EXPECT_EQ(y(), "  -100");
    EXPECT_EQ(speedY(), "  7");
    EXPECT_EQ(delay(), " 2");
    leaveEditor();
    // X not negative, bit 2 set although X is longer, delay 2; the speeds, then 0xFF.
    EXPECT_EQ(imageEntry(downloadedTable(), 4, 0),
              (Bytes{0x01, 0x2C, 0, 100, 1 + 4 + 16, 250, 7, 0xFF}));
}

// There is no expected display here, unlike FieldCase: an accepted speed only has to let the next
// step open.
struct SpeedCase {
    const char* name;
    char hotKey;  // 's' Speed X, 'p' Speed Y
    const char* text;
    const std::string* refusal;
};

void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }

class StepSpeed : public DifferentTimeMacroEditor, public testing::WithParamInterface<SpeedCase> {};

TEST_P(StepSpeed, Is1To250) {
    const SpeedCase& c = GetParam();
    startEditing(1);
    typeInto(c.hotKey, c.text);
    console->press(Key::Enter);
    if (c.refusal) {
        ASSERT_TRUE(refusedWith(*c.refusal));
        ASSERT_TRUE(stepOpen(1, 1));
        // The text is compared as typed, "0" and not "  0", so a field reset to a stored value
        // would fail.
        EXPECT_EQ(c.hotKey == 's' ? speedX() : speedY(), c.text);
    } else {
        EXPECT_TRUE(stepOpen(1, 2));
    }
}

// An empty speed is refused, where an empty distance or delay counts as 0, because the range
// starts at 1.
INSTANTIATE_TEST_SUITE_P(DifferentTime, StepSpeed,
                         testing::Values(SpeedCase{"XLowest", 's', "1", nullptr},
                                         SpeedCase{"XHighest", 's', "250", nullptr},
                                         SpeedCase{"XZero", 's', "0", &kSpeedXRefused},
                                         SpeedCase{"XEmpty", 's', "", &kSpeedXRefused},
                                         SpeedCase{"XAboveTheRange", 's', "251", &kSpeedXRefused},
                                         SpeedCase{"YHighest", 'p', "250", nullptr},
                                         SpeedCase{"YZero", 'p', "0", &kSpeedYRefused},
                                         SpeedCase{"YEmpty", 'p', "", &kSpeedYRefused},
                                         SpeedCase{"YAboveTheRange", 'p', "251", &kSpeedYRefused}),
                         [](const testing::TestParamInfo<SpeedCase>& test) {
                             // The names become part of the test names, so they must be unique
                             // within the suite and hold only letters, digits and underscores.
                             return test.param.name;
                         });

}  // namespace
}  // namespace e2e
