#pragma once
// Text from outside the program (file names and contents, device names, replies) as the
// screen shows it: none of its bytes reaches the terminal as a control, which could set the
// window title, clear the screen or write the clipboard.

#include <final/final.h>

#include <string>
#include <string_view>

// Its characters read as UTF-8, each control made visible: C0 controls and DEL as their
// control pictures (ESC as U+241B), C1 controls and bytes that are no UTF-8 as U+FFFD.
std::wstring visibleCharacters(std::string_view bytes);

// For a title or a list: the characters above as the terminal can draw them.
finalcut::FString visibleText(std::string_view bytes);
// The same for text the framework has read already.
finalcut::FString madeVisible(const finalcut::FString& text);
// For a message or a static text: the same, with '\n' still ending each line.
finalcut::FString visibleLines(std::string_view bytes);
