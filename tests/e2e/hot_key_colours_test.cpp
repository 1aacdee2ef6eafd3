// The colours a dialog's hot keys, texts and focus are drawn in, by the palette asked for:
// the default stays as it was, the high-contrast one is chosen by option or variable.
#include <string>
#include <vector>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

// The last of 25 rows, counted from 0.
constexpr int STATUS_ROW = 24;

// One way of asking for a palette, by environment, by arguments or by both, and the colours the
// dialog must then have.
struct PaletteCase {
    const char* name;
    Environment environment;
    std::vector<std::string> arguments;
    // Each as "FOREGROUND on BACKGROUND".
    const char* labelHotKey;
    const char* labelText;
    const char* buttonHotKey;
    const char* buttonText;
    const char* focusedInput;
    const char* statusKey;
};

// Lets GoogleTest print the case's name in a failure instead of the bytes of the struct.
void PrintTo(const PaletteCase& palette, std::ostream* out) { *out << palette.name; }

const char* const DEFAULT_LABEL_HOT_KEY = "palette 11 on palette 7";  // yellow on light grey
const char* const HIGH_LABEL_HOT_KEY = "palette 1 on palette 15";     // red on white

class HotKeyColours : public ControllerConsoleTest,
                      public testing::WithParamInterface<PaletteCase> {
protected:
    // Config's item chosen in the palette asked for, and its dialog open.
    void openFromConfig(const std::string& item, const std::string& shown) {
        startConsole(GetParam().environment, GetParam().arguments);
        ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
        chooseMenuItem("Config", item);
        ASSERT_TRUE(console->waitForText(shown));
    }
    void openMotorSetup() { openFromConfig("Motor control setup", "Step speed:"); }

    // The colours of the cell `offset` columns right of where `text` starts.
    std::string colours(const std::string& text, int offset = 0) {
        const std::optional<Pos> at = screen().find(text);
        // A missing text comes back as a message in place of the colours, so the comparison fails
        // and says what was not found.
        if (!at) return "no \"" + text + "\"";
        const Cell cell = screen().cell({at->row, at->col + offset});
        return cell.foreground.describe() + " on " + cell.background.describe();
    }
};

TEST_P(HotKeyColours, ShowTheDialogInThePalettesColours) {
    openMotorSetup();
    const PaletteCase& palette = GetParam();
    // The hot key is the first letter, so offset 0 gives its colours and offset 1 those of the
    // ordinary text after it. The button is read the same way.
    EXPECT_EQ(colours("Step speed:"), palette.labelHotKey) << screen().dump();
    EXPECT_EQ(colours("Step speed:", 1), palette.labelText);
    EXPECT_EQ(colours("Cancel"), palette.buttonHotKey);
    EXPECT_EQ(colours("Cancel", 1), palette.buttonText);
    const std::optional<Pos> label = screen().find("Step speed:");
    ASSERT_TRUE(label);
    // The label is 11 characters long, so 14 columns from its start is a cell inside the input
    // field, which has the focus when the dialog opens.
    const Cell field = screen().cell({label->row, label->col + 14});  // the field beside it
    EXPECT_EQ(field.foreground.describe() + " on " + field.background.describe(),
              palette.focusedInput);
    // Searched on the status row alone, so an "F1" elsewhere on the screen cannot be taken for it.
    const std::optional<Pos> key = screen().findOnRow(STATUS_ROW, "F1");
    ASSERT_TRUE(key) << screen().dump();
    const Cell f1 = screen().cell(*key);
    EXPECT_EQ(f1.foreground.describe() + " on " + f1.background.describe(), palette.statusKey);
}

// The download's question opens with the focus on Download; Tab gives it to Cancel. The
// focused button differs from the other and keeps the buttons' colour, or its bright one.
TEST_P(HotKeyColours, TheFocusedButtonStandsOutInTheButtonsColour) {
    openFromConfig("Send settings data to control panel", "Download data to device");
    const std::optional<Pos> cancel = screen().find("Cancel");
    ASSERT_TRUE(cancel);
    // On the buttons' row: the dialog's title names Download too.
    const auto cellOf = [this, row = cancel->row](const char* text) {
        const std::optional<Pos> at = screen().findOnRow(row, text);
        return at ? screen().cell({at->row, at->col + 1}) : Cell{};  // past the hot key
    };
    const auto family = [](const Color& colour) { return colour.index % 8; };
    for (const auto& [focused, other] : {std::pair{"Download", "Cancel"}, {"Cancel", "Download"}}) {
        const Cell on = cellOf(focused);
        const Cell off = cellOf(other);
        EXPECT_TRUE(on.foreground != off.foreground || on.background != off.background)
            << focused << " in focus\n"
            << screen().dump();
        EXPECT_EQ(family(on.background), family(off.background)) << on.background.describe();
        EXPECT_EQ(on.background.kind, Color::Kind::Indexed);
        console->press(Key::Tab);
        ASSERT_TRUE(console->waitUntil("the focus moved on", [&](const Screen&) {
            return cellOf(focused).foreground != on.foreground ||
                   cellOf(focused).background != on.background;
        }));
    }
}

// Both a case of its own and the pattern that withDefaults() copies.
const PaletteCase DEFAULTS{"Colour",
                           {},
                           {},
                           DEFAULT_LABEL_HOT_KEY,
                           "palette 0 on palette 7",
                           "palette 11 on palette 2",
                           "palette 0 on palette 2",
                           "palette 15 on palette 2",
                           "palette 1 on palette 7"};

// Replaces the name and the environment and keeps the expected colours, for settings that must
// change nothing.
PaletteCase withDefaults(const char* name, Environment environment) {
    PaletteCase palette = DEFAULTS;
    palette.name = name;
    palette.environment = std::move(environment);
    return palette;
}

PaletteCase highContrast(const char* name, Environment environment,
                         std::vector<std::string> arguments) {
    return {name,
            std::move(environment),
            std::move(arguments),
            HIGH_LABEL_HOT_KEY,
            "palette 0 on palette 15",
            "palette 15 on palette 4",
            "palette 15 on palette 4",
            "palette 15 on palette 0",
            "palette 1 on palette 15"};
}

// A variable set to 0 must act as if it were not set, and the option must win over NO_COLOR when
// both are given.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, HotKeyColours,
    testing::Values(DEFAULTS, withDefaults("VariableAtZero", {{"TORVAN_HIGH_CONTRAST", "0"}}),
                    highContrast("Option", {}, {"--high-contrast"}),
                    highContrast("Variable", {{"TORVAN_HIGH_CONTRAST", "1"}}, {}),
                    highContrast("OptionBeforeNoColour", {{"NO_COLOR", "1"}}, {"--high-contrast"})),
    [](const testing::TestParamInfo<PaletteCase>& test) { return test.param.name; });

}  // namespace
}  // namespace e2e
