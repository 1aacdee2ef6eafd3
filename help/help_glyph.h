#pragma once
// How a byte of help text is shown: help files written under DOS are code page 437 text.

// The character for the cell: the link space and the zero byte show as blanks, the other
// control bytes as their pictures.
char32_t helpGlyph(char byte);
