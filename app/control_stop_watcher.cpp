/*
 * Merges the terminal and the control socket into one epoll descriptor for the exchange's wait.
 * descriptor() starts a wait and registers both; takeInput() then counts the stops from either
 * side, answers other socket lines at once, and registers afresh. With takeStops set, it queues
 * one sender for each stop, and stopSent() takes them off in the same order to answer the client
 * whose stop went out. Without epoll, only the terminal is watched.
 */
#include "app/control_stop_watcher.h"

#include <sys/epoll.h>
#include <unistd.h>

#include "app/control_answers.h"

ParsedControlLine parseSocketLine(const os::ControlLine& line) {
    if (line.overlong)
        return {std::nullopt,
                "the line is longer than " + std::to_string(os::CONTROL_LINE_LIMIT) + " bytes"};
    return parseControlLine(line.text);
}

ControlStopWatcher::ControlStopWatcher(
    TerminalStopWatcher& terminal, os::ControlSocket& socket,
    std::function<std::string(const ControlCommand&)> answerInWait,
    std::function<void(const std::string&)> noted, std::function<void(const std::string&)> asking)
    : terminal_(terminal),
      socket_(socket),
      answerInWait_(std::move(answerInWait)),
      noted_(std::move(noted)),
      asking_(std::move(asking)),
      epoll_(epoll_create1(EPOLL_CLOEXEC)) {}

ControlStopWatcher::~ControlStopWatcher() {
    if (epoll_ >= 0) close(epoll_);
}

void ControlStopWatcher::watch() const {
    // Each registration is made again: a client's descriptor, closed and taken again by a
    // new one, would otherwise look registered while it is not.
    for (const int fd : watched_) epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    watched_.clear();
    std::vector<pollfd> wanted;
    // Left out once takeInput() has got a negative count from it, until descriptor() begins the
    // next wait.
    if (!terminalDone_) wanted.push_back({terminal_.descriptor(), POLLIN, 0});
    socket_.addDescriptors(wanted);
    for (const pollfd& p : wanted) {
        epoll_event event{};
        event.events = (p.events & POLLIN ? EPOLLIN : 0u) | (p.events & POLLOUT ? EPOLLOUT : 0u);
        event.data.fd = p.fd;
        if (epoll_ctl(epoll_, EPOLL_CTL_ADD, p.fd, &event) == 0) watched_.push_back(p.fd);
    }
}

int ControlStopWatcher::descriptor() const {
    if (epoll_ < 0) return terminal_.descriptor();
    terminalDone_ = false;  // a new wait
    watch();
    return epoll_;
}

int ControlStopWatcher::takeInput(bool takeStops) {
    if (epoll_ < 0) return terminal_.takeInput(takeStops);
    int stops = 0;
    if (!terminalDone_) {
        const int fromTerminal = terminal_.takeInput(takeStops);
        // A negative count also skips the loop below, so it never lowers the number of stops.
        if (fromTerminal < 0) terminalDone_ = true;
        for (int i = 0; i < fromTerminal; ++i) {
            ++stops;
            // An empty entry holds the terminal's place: with F6 first and a client second, the
            // first stopSent() answers nobody and the second answers the client.
            if (takeStops) senders_.emplace_back();
        }
    }
    for (os::ControlLine& line : socket_.service()) {
        const ParsedControlLine parsed = parseSocketLine(line);
        if (!parsed.command) {
            socket_.answer(line.client, controlError(parsed.error));
        } else if (parsed.command->verb != ControlVerb::Stop) {
            socket_.answer(line.client, answerInWait_(*parsed.command));
        } else {
            ++stops;
            if (takeStops)
                senders_.emplace_back(std::move(line));
            else
                kept_.push_back(std::move(line));
        }
    }
    for (const std::string& note : socket_.takeNotes()) noted_(note);
    watch();
    return stops;
}

void ControlStopWatcher::stopSent(StopPlace place) {
    std::optional<os::ControlLine> sender;
    if (!senders_.empty()) {
        sender = std::move(senders_.front());
        senders_.pop_front();
    }
    // The user is announced before the terminal's stopSent() and cleared after it, so the name
    // covers just that call.
    if (sender && asking_) asking_(sender->peer.user);
    terminal_.stopSent(place);  // one account of the stops sent ahead, whoever asked
    if (sender && asking_) asking_("");
    // The terminal's Stop has its turn among the held keys already.
    if (!sender) return;
    terminal_.holdStopTurn();
    socket_.answer(sender->client, controlAnswer().text("stop", "sent").json());
}

std::vector<os::ControlLine> ControlStopWatcher::takeKeptStops() {
    // Leaves kept_ empty, so each line is handed over once.
    return std::exchange(kept_, {});
}
