#pragma once
// Text from outside the program as the screen shows it: the visible characters of
// data/visible_characters.h, as the terminal can draw them.

#include <final/final.h>

#include <string_view>

// For a title or a list.
finalcut::FString visibleText(std::string_view bytes);
// The same for text the framework has read already.
finalcut::FString madeVisible(const finalcut::FString& text);
// For a message or a static text: the same, with '\n' still ending each line.
finalcut::FString visibleLines(std::string_view bytes);
