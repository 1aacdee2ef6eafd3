// Compiled by the tests, never linked: each case binds a dialog's control to a record field.
// Case 0 binds every kind of control to a field of its own type and must compile; each
// other case is a mismatch the compiler must refuse.
#include <cstdint>

#include "ui/console_dialog.h"

struct Record {
    char text[5];
    char single[1];
    uint16_t word;
    int16_t signedWord;
    int wideWord;
};

void bindCase(ConsoleDialog& dialog, Record& record) {
    const TRect at{0, 0, 1, 1};
#if BINDING_CASE == 0
    dialog.addInputLine(at, record.text);
    dialog.addRadioButtons(at, {"a"}, record.word);
    dialog.addCheckBoxes(at, {"a"}, record.word);
#elif BINDING_CASE == 1  // a line on a word
    dialog.addInputLine(at, record.word);
#elif BINDING_CASE == 2  // a line on a pointer, whose length its type does not hold
    char* text = record.text;
    dialog.addInputLine(at, text);
#elif BINDING_CASE == 3  // a line with room for its zero byte only
    dialog.addInputLine(at, record.single);
#elif BINDING_CASE == 4  // a cluster on text
    dialog.addRadioButtons(at, {"a"}, record.text);
#elif BINDING_CASE == 5  // a cluster on a signed word
    dialog.addRadioButtons(at, {"a"}, record.signedWord);
#elif BINDING_CASE == 6  // check boxes on a wider word
    dialog.addCheckBoxes(at, {"a"}, record.wideWord);
#endif
}
