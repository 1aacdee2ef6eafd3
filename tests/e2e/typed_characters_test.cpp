// Bytes a terminal sends that are no character: a surrogate's code point, an overlong form,
// a code beyond Unicode, a sequence cut short. Typed into a field, each is the replacement
// character, and the field's text is read as any other; the library's own reading of the
// keys and the console's, of keys typed while an exchange waits, agree.
#include <string>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

struct NoCharacter {
    const char* name;
    std::string bytes;
    bool whileWaiting;  // typed while a silent controller is waited for
};

void PrintTo(const NoCharacter& c, std::ostream* out) { *out << c.name; }

class TypedNoCharacter : public ControllerConsoleTest,
                         public testing::WithParamInterface<NoCharacter> {
protected:
    // Through the menu by keys alone: Config, its last item.
    void pressMotorSetup() {
        console->press('c', Mod::Alt);
        console->press(Key::Up);
        console->press(Key::Enter);
    }
};

TEST_P(TypedNoCharacter, IsTheReplacementCharacterInTheField) {
    const NoCharacter& c = GetParam();
    if (c.whileWaiting) misbehave(true, 0);
    startAtTopLevel();
    if (c.whileWaiting) {
        console->press(Key::F5);
        ASSERT_TRUE(console->waitForText("Macro:"));
        console->press(Key::Enter);  // macro 1 started: its reply is awaited for 4 s
        ASSERT_TRUE(console->waitForText("Waiting for the controller"));
        console->press(Key::Enter);   // the OK of the error to come
        console->press(Key::Escape);  // the Select dialog back, closed
    }
    pressMotorSetup();
    // Typed ahead while the controller is waited for, these keys are held and handed on
    // by the console's own reading; otherwise the library reads them.
    if (!c.whileWaiting) {
        ASSERT_TRUE(console->waitForText("Step speed:"));
    }
    console->press('s', Mod::Alt);
    console->sendBytes(c.bytes + "5");
    EXPECT_TRUE(console->waitUntil("the step speed field holding U+FFFD 5", [](const Screen& s) {
        return s.contains("Step speed:") && s.contains(
                                                "\xEF\xBF\xBD"
                                                "5");
    }));
    // Reading the field's text back had ended the console with an exception.
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Step speed value 1-250 !"));
    console->press(Key::Enter);
    EXPECT_TRUE(console->waitForText("Step speed:")) << "the dialog comes back";
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedNoCharacter,
                         testing::Values(NoCharacter{"Surrogate", "\xED\xA0\x80", false},
                                         NoCharacter{"LastSurrogate", "\xED\xBF\xBF", false},
                                         NoCharacter{"OverlongSlash", "\xC0\xAF", false},
                                         NoCharacter{"BeyondUnicode", "\xF4\x90\x80\x80", false},
                                         NoCharacter{"SurrogateWhileWaiting", "\xED\xA0\x80", true},
                                         NoCharacter{"OverlongWhileWaiting", "\xE0\x80\xAF", true}),
                         [](const testing::TestParamInfo<NoCharacter>& test) {
                             return test.param.name;
                         });

}  // namespace
}  // namespace e2e
