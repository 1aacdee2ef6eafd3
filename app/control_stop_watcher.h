#pragma once
// The Stop watch while an exchange waits, when a control socket listens: the terminal and
// the socket seen through one epoll descriptor, so that a wait, which watches one descriptor
// beside the device, finds a socket's stop as soon as the terminal's F6. A stop from the
// socket goes where F6 would go: at once, after the parameters still owed, or, during a
// download, after its end. Every other line is answered at once.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/input/keyboard_input.h"
#include "control/control_command.h"
#include "os/control_socket.h"
#include "serial/stop_watch.h"

// The command of a line from the socket, or why there is none.
ParsedControlLine parseSocketLine(const os::ControlLine& line);

class ControlStopWatcher final : public StopWatcher {
public:
    // answerInWait: the answer to a command other than stop while the exchange waits.
    // noted: what the socket refused or dropped, for the trace. asking: the user whose stop
    // is being sent, and then "" (for the journal's line of it).
    ControlStopWatcher(TerminalStopWatcher& terminal, os::ControlSocket& socket,
                       std::function<std::string(const ControlCommand&)> answerInWait,
                       std::function<void(const std::string&)> noted,
                       std::function<void(const std::string&)> asking);
    ~ControlStopWatcher() override;
    ControlStopWatcher(const ControlStopWatcher&) = delete;
    ControlStopWatcher& operator=(const ControlStopWatcher&) = delete;

    int descriptor() const override;
    int takeInput(bool takeStops) override;
    void stopSent(StopPlace place) override;

    // After the exchange: the socket's stops that had to wait for its end, to act on as lines.
    std::vector<os::ControlLine> takeKeptStops();

private:
    void watch() const;  // the terminal, unless it is done for this wait, and the socket

    TerminalStopWatcher& terminal_;
    os::ControlSocket& socket_;
    std::function<std::string(const ControlCommand&)> answerInWait_;
    std::function<void(const std::string&)> noted_;
    std::function<void(const std::string&)> asking_;
    int epoll_ = -1;
    // The registrations follow the socket's clients and the terminal's state, which change
    // between the waits' looks: kept in step from descriptor(), which each wait asks first.
    mutable std::vector<int> watched_;
    mutable bool terminalDone_ = false;  // it has nothing more to give in this wait
    // In the order of their stop bytes: a client, or none for the terminal.
    std::deque<std::optional<os::ControlLine>> senders_;
    std::vector<os::ControlLine> kept_;
};
