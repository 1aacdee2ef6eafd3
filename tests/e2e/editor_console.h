#pragma once
// Scenarios of the macro and stored-positions editors: the fields of their dialogs read
// off the screen, and the table as a download hands it to the controller or as Save
// writes it.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/controller_console.h"

namespace e2e {

inline std::string numbered(const char* format, int number) {
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// The settings file with the motion mode (its second byte) at Different time.
inline const std::string kDifferentTimeSettings("\x00\x01\x00\x00\x00\x01\x01\x01\x00\x00", 10);

class EditorConsoleTest : public ControllerConsoleTest {
protected:
    // Unpaced, so that a download as a readout of the table takes a moment only.
    void SetUp() override { controller = startController(false); }

    // After a fatal failure the scenario is lost: the helpers stop waiting, so that a broken
    // console costs one time-out, not one per step.
    static testing::AssertionResult lost() {
        return testing::AssertionFailure() << "not tried after an earlier failure";
    }

    // Typed over the field whose label has the hot key; an empty text empties the field.
    void typeInto(char hotKey, const std::string& text) {
        console->press(static_cast<char32_t>(hotKey), Mod::Alt);
        if (text.empty())
            console->press(Key::Backspace);  // the whole "selected" text goes
        else
            console->type(text);
    }

    // What an input line shows, `offset` cells right of the start of its label, without the
    // blanks after the text.
    std::string fieldRightOf(const std::string& label, int offset, int width) const {
        const std::optional<Pos> at = screen().find(label);
        if (!at) return "<no " + label + ">";
        std::string text = screen().textAt(at->row, at->col + offset, width);
        return text.erase(text.find_last_not_of(' ') + 1);
    }

    // An error box read and closed with its OK button.
    testing::AssertionResult refusedWith(const std::string& message) {
        if (HasFatalFailure()) return lost();
        auto shown = console->waitForText(message);
        if (!shown) return shown;
        if (!screen().contains("Error"))
            return testing::AssertionFailure() << "not an error box\n" << screen().dump();
        console->press(Key::Enter);
        return console->waitForTextGone(message);
    }

    // The radio mark left of a list row: whether that row is the chosen one.
    testing::AssertionResult rowChosen(const std::string& row, int markOffset) {
        if (HasFatalFailure()) return lost();
        return console->waitUntil("\"" + row + "\" chosen", [row, markOffset](const Screen& s) {
            const auto at = s.find(row);
            return at && s.textAt(at->row, at->col - markOffset, 3) == "(•)";
        });
    }

    // Config > Send settings data to control panel, confirmed, from the top level; the box
    // of the outcome read and closed.
    void download(const std::string& outcome = "Download OK.") {
        if (HasFatalFailure()) return;
        chooseMenuItem("Config", "Send settings data to control panel");
        ASSERT_TRUE(console->waitForText("Download data to device"));
        console->press(Key::Enter);
        ASSERT_TRUE(console->waitForText(outcome, std::chrono::seconds(10)));
        console->press(Key::Enter);
        ASSERT_TRUE(console->waitForTextGone(outcome));
    }

    // The whole table as the controller gets it.
    Bytes downloadedTable() {
        download();
        return HasFatalFailure() ? Bytes{} : controller->lastTable();
    }

    // The 8 bytes of a table entry in the image: macro 0..9 and step 0..49, or the
    // position area (macro 10) and position 0..9.
    static Bytes imageEntry(const Bytes& image, int macro, int step) {
        const std::size_t at = 512 * macro + 8 * step;
        if (image.size() < at + 8) return {};
        return Bytes(image.begin() + at, image.begin() + at + 8);
    }
    static int imageLength(const Bytes& image, int macro) {
        return image.size() == 5376 ? image[512 * macro + 400] : -1;
    }
    static int imageOutput(const Bytes& image, int macro, int step) {
        return image.size() == 5376 ? image[512 * macro + 416 + step] : -1;
    }
    static constexpr int POSITION_AREA = 10;

    // The table as File > Save writes it under the proposed name, the current project's:
    // its lines, the magic line first, then one per entry, then the ten macro lengths.
    std::vector<std::string> savedProjectLines(const std::string& name) {
        if (HasFatalFailure()) return {};
        chooseMenuItem("File", "Save settings data to file");
        EXPECT_TRUE(console->waitForText("Name:  " + name));
        console->press(Key::Enter);
        EXPECT_TRUE(console->waitForTextGone("Save edited file"));
        // The file comes after the dialog has gone: read again until it is all there.
        std::vector<std::string> lines;
        EXPECT_TRUE(console->waitUntil(name + " saved", [&](const Screen&) {
            lines = linesOf(workDir.read(name).value_or(""));
            return lines.size() == PROJECT_LINES;
        }));
        return lines;
    }
    static std::vector<std::string> linesOf(const std::string& text) {
        std::vector<std::string> lines;
        for (std::size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos;
             from = end + 2)
            lines.push_back(text.substr(from, end - from));
        return lines;
    }
    static constexpr std::size_t PROJECT_LINES = 521;
    static std::string projectEntry(const std::vector<std::string>& lines, int entry) {
        return lines.size() == PROJECT_LINES ? lines[1 + entry] : "<no project>";
    }
    static std::string projectLength(const std::vector<std::string>& lines, int macro) {
        return lines.size() == PROJECT_LINES ? lines[511 + macro] : "<no project>";
    }

    // The Quit command asks to save only when an editor stored something.
    testing::AssertionResult quitAsksToSave() {
        if (HasFatalFailure()) return lost();
        console->press(Key::F10);
        return console->waitForText("Edited file not saved!");
    }
};

}  // namespace e2e
