#include "app/title_text.h"

#include <cstring>

char titleText[TITLE_TEXT_SIZE];

void setTitleText() {
    constexpr char title[] = "Stepper Console";
    static_assert(sizeof title == TITLE_TEXT_SIZE);
    std::memcpy(titleText, title, sizeof title);
}
