#pragma once
// The unsaved edit that the Quit and ending scenarios start from.

#include <gtest/gtest.h>

#include "harness/terminal_session.h"

namespace e2e {

// Stored position 1 set to X 100 with the positions editor; its list stays open.
inline void editFirstPositionAndStayInTheList(TerminalSession& console) {
    ASSERT_TRUE(console.clickText("Config"));
    ASSERT_TRUE(console.waitForText("Programmable positions settings"));
    ASSERT_TRUE(console.clickText("Programmable positions settings"));
    ASSERT_TRUE(console.waitForText("Pos.X"));
    console.press(Key::Enter);  // Edit
    ASSERT_TRUE(console.waitForText("Position X:"));
    console.type("100");
    console.press(Key::Enter);
    ASSERT_TRUE(console.waitForTextGone("Position X:"));
    ASSERT_TRUE(console.waitForText("Pos.X"));
}

}  // namespace e2e
