#pragma once
// Characters for terminals that are not a UTF-8 terminal: the library converts those of
// its own table to the line-drawing set, a PC character or plain ASCII, but sends any
// other character as the low byte of its code (U+2593 would go out as 0x93, a control).

// `wanted` where the terminal takes Unicode or the library can convert it; otherwise the
// nearest character it can, or '?'.
wchar_t drawable(wchar_t wanted);
