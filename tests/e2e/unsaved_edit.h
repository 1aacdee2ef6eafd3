#pragma once
// The unsaved edit that the Quit and ending scenarios start from.

#include <gtest/gtest.h>

#include <string_view>

#include "harness/terminal_session.h"

namespace e2e {

// Stored position `position` (from 1) set to X `x` with the positions editor; its list
// stays open.
inline void editPositionAndStayInTheList(TerminalSession& console, int position,
                                         std::string_view x) {
    ASSERT_TRUE(console.clickText("Config"));
    ASSERT_TRUE(console.waitForText("Programmable positions settings"));
    ASSERT_TRUE(console.clickText("Programmable positions settings"));
    ASSERT_TRUE(console.waitForText("Pos.X"));
    for (int below = 1; below < position; ++below) console.press(Key::Down);
    console.press(Key::Enter);  // Edit
    ASSERT_TRUE(console.waitForText("Position X:"));
    console.type(x);
    console.press(Key::Enter);
    ASSERT_TRUE(console.waitForTextGone("Position X:"));
    ASSERT_TRUE(console.waitForText("Pos.X"));
}

// Stored position 1 set to X 100; the list stays open.
inline void editFirstPositionAndStayInTheList(TerminalSession& console) {
    editPositionAndStayInTheList(console, 1, "100");
}

}  // namespace e2e
