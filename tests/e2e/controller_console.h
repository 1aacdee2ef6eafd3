#pragma once
// Scenarios of the real console against the virtual controller on a pseudo-terminal:
// what the operator sees, and what bytes reach the controller.
#ifndef TORVAN_BIN
#error "build console scenarios with add_e2e_test, which defines TORVAN_BIN"
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "harness/console_launch.h"
#include "harness/piped_run.h"
#include "harness/temp_dir.h"
#include "harness/terminal_session.h"
#include "sim/virtual_controller.h"

namespace e2e {

using Bytes = std::vector<uint8_t>;

inline std::unique_ptr<sim::VirtualController> startController(bool pacing = true) {
    sim::ControllerOptions options;
    options.pacing = pacing;
    auto controller = std::make_unique<sim::VirtualController>(options);
    if (!controller->start()) ADD_FAILURE() << "virtual controller: " << controller->failure();
    return controller;
}

inline Bytes valuesOf(const std::vector<sim::ReceivedByte>& received) {
    Bytes values;
    for (const auto& byte : received) values.push_back(byte.value);
    return values;
}

// Each test gets an empty working directory and the virtual controller as its only port.
class ControllerConsoleTest : public testing::Test {
protected:
    void SetUp() override { controller = startController(); }

    // The console with COM1 on the controller; `environment` may add or replace settings.
    TerminalSession& startConsole(Environment environment = {},
                                  std::vector<std::string> arguments = {}, int rows = 25,
                                  int cols = 80) {
        environment.insert(environment.begin(), {"TORVAN_COM1", controller->slavePath()});
        LaunchOptions launch{consoleProgram(TORVAN_BIN), std::move(arguments), workDir.path(),
                             std::move(environment)};
        launch.rows = rows;
        launch.cols = cols;
        console = std::make_unique<TerminalSession>(launch);
        return *console;
    }

    // The program as a script runs it, without a terminal, with COM1 on the controller.
    PipedRun runScript(std::vector<std::string> arguments, Environment environment = {}) {
        environment.insert(environment.begin(), {"TORVAN_COM1", controller->slavePath()});
        LaunchOptions launch{consoleProgram(TORVAN_BIN), std::move(arguments), workDir.path(),
                             std::move(environment)};
        return runPiped(launch, std::chrono::seconds(30));
    }

    // Started, greeted with the File menu, and the menu closed again: the top level.
    void startAtTopLevel(Environment environment = {}) {
        startConsole(std::move(environment));
        ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    }

    // A menu item, chosen with the mouse from the menu bar at the top level.
    void chooseMenuItem(const std::string& menu, const std::string& item) {
        ASSERT_TRUE(console->clickText(menu));
        ASSERT_TRUE(console->waitForText(item));
        ASSERT_TRUE(console->clickText(item));
    }

    // A controller that never answers, or answers delayMs late.
    void misbehave(bool silent, int delayMs) {
        sim::Misbehaviour misbehaviour;
        misbehaviour.silent = silent;
        misbehaviour.delayMs = delayMs;
        controller->setMisbehaviour(misbehaviour);
    }

    Bytes received() const { return valuesOf(controller->receivedBytes()); }

    // Waits for the controller to have received exactly `expected`, then lets a moment
    // pass to catch anything that would follow.
    testing::AssertionResult receivedExactly(const Bytes& expected) {
        controller->waitForBytes(expected.size(), 10000);
        console->settle(std::chrono::milliseconds(300));
        const Bytes got = received();
        if (got == expected) return testing::AssertionSuccess();
        auto failure = testing::AssertionFailure() << "the controller received";
        for (uint8_t b : got) failure << ' ' << int(b);
        failure << "\nexpected";
        for (uint8_t b : expected) failure << ' ' << int(b);
        return failure << "\n" << console->screen().dump();
    }

    const Screen& screen() const { return console->screen(); }

    TempDir workDir;
    std::unique_ptr<sim::VirtualController> controller;
    std::unique_ptr<TerminalSession> console;
};

}  // namespace e2e
