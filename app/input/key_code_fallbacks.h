#pragma once
// A terminal whose TERM names another kind (TERM=vt100 in an xterm, a common slip over ssh
// and serial consoles) sends key codes that TERM's own table does not know, and Stop, the
// path view and Quit are lost. The console also takes the codes an xterm or a VT220 sends,
// unless TERM's table gives that code to another key. Framework-free, tested without a
// screen.

#include <cstdint>
#include <string>
#include <vector>

struct KeyCode {
    uint32_t key;  // the library's key number
    std::string bytes;
};

// The codes of `wanted` that no code of `known` has, each once, in the order of `wanted`.
std::vector<KeyCode> missingKeyCodes(const std::vector<KeyCode>& known,
                                     const std::vector<KeyCode>& wanted);

// An xterm not asked to send ESC before Alt sets the eighth bit of the letter instead: Alt+c
// comes as U+00E3, Alt+C as U+00C3. The ESC and the letter for such a key, empty for any
// other. Only where no text is typed may it stand for Alt: the same code is a letter too.
std::string altSequenceOfEightBitLetter(uint32_t key);
