#pragma once
// Characters for terminals that cannot show every character. Without UTF-8 the library
// converts those of its own table to the line-drawing set, a PC character or plain ASCII,
// but sends any other character as the low byte of its code (U+2593 would go out as 0x93, a
// control). The Linux text console shows a character its font lacks as the font's
// replacement glyph.

// `wanted` where the terminal shows it; otherwise the nearest character it shows, or '?'.
wchar_t drawable(wchar_t wanted);
bool shows(wchar_t c);

// On the Linux text console in UTF-8, takes its font's characters for drawable(), and makes
// the library's own characters, the focus marks of a monochrome screen and the shadows of
// the buttons, give way to those of the font.
void fitTheLinuxConsoleFont();
