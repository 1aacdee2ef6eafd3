#pragma once
// The product title: bottom left of the screen and first line of the About box.

constexpr int TITLE_TEXT_SIZE = 16;  // a 15-character line and its zero byte

// The application keeps the text; the About box is handed it.
void setTitleText(char (&titleText)[TITLE_TEXT_SIZE]);
