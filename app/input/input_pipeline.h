#pragma once
// The way from the terminal's bytes to a key event, through the screen library's own reader
// and the console's pieces around it, in the order the bytes go:
//
//  1. At start the library asks the terminal what it is (terminal_answers.cpp): each query
//     is followed by a request for the device attributes, whose answer ends the wait
//     (terminal_answer.h).
//  2. The library's loop waits for the terminal in the console's key wait (key_wait.cpp),
//     which wakes with the key, the key time-out of a key begun, or the next timer, and
//     rests there when nothing is due.
//  3. The library's reader (FKeyboard) reads the bytes into its key buffer and looks them
//     up in its key table, set up by installKeyboardInput (keyboard_input.h): a 20 ms key
//     time-out, no Alt keys of ESC before a key's own sequence, and the codes an xterm or a
//     VT220 sends for a TERM that names another kind (key_code_fallbacks.h). Keys it knows
//     go to the focused widget as key events, or as accelerators.
//  4. A mouse report goes from the reader to the mouse filter (mouse_filter.h), which lets
//     the left button alone through (mouse_button_filter.h) to the library's mouse events.
//  5. After each pass of the loop passOnHeldInput (keyboard_input.h) hands on what the
//     library would drop or what had to wait: the keys that followed a lone Esc at once
//     (escape_split.h), and what the terminal sent while an exchange waited, held by the
//     terminal's Stop watcher, whose Stops went ahead at once. It hands them, one key or
//     mouse report a pass, to the library's own reader, which reads them from a pipe in
//     place of the terminal and takes them as in 3 and 4.
//
// The library times all of it by the console's clock (library_clock.cpp).
// library_replacements.h lists the library's functions the console replaces on this way,
// and what a run without each of them loses.

#include "app/input/keyboard_input.h"  // IWYU pragma: export
#include "app/input/mouse_filter.h"    // IWYU pragma: export
