/*
 * Serves a line protocol on a Unix domain socket from a poll loop, and holds the asking side as
 * one blocking call. After listen, the owner polls what addDescriptors gives and calls service,
 * which flushes, reads and accepts, and returns the finished lines. Each line carries its client's
 * id, by which answer finds the connection again; what the peer does not take yet waits in the
 * client's output. drop only marks a client with fd -1, and service removes it later. Notes gather
 * until takeNotes fetches them.
 */
#include "os/control_socket.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace os {
namespace {

// What one client's reads take in a pass: 8 KB.
constexpr int READS_A_PASS = 16;

// Reads errno, so it must be called before close or any other call that may change it.
std::string reason() { return std::strerror(errno); }

std::optional<sockaddr_un> addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit as well, so on Linux, where sun_path has 108 bytes, a path may
    // have 107.
    if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

int newSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

bool connectTo(int fd, const sockaddr_un& address) {
    return connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Whether a console still listens at a socket file that is there.
bool someoneListens(const sockaddr_un& address) {
    const int probe = newSocket();
    if (probe < 0) return false;
    // On Linux a non-blocking connect gives EAGAIN when the listener's queue is full, so somebody
    // is listening then too.
    const bool connected = connectTo(probe, address) || errno == EAGAIN;
    close(probe);
    return connected;
}

std::string userName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    // An unknown uid is no error: the call returns 0 and leaves found null. The number then stands
    // in for the name.
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found) return found->pw_name;
    return std::to_string(uid);
}

bool memberOf(uid_t uid, gid_t group) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || !found) return false;
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // When the array is too small, getgrouplist returns a negative value and sets count to the
    // size it needs. With 70 groups the first call fails, and the second has room for all of them.
    if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(std::size_t(count));
        if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) return false;
    }
    // Cuts off the unused entries, which are zero and would otherwise match group 0.
    groups.resize(std::size_t(count));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Best effort and never blocking: what does not fit now is the caller's to keep.
std::size_t sendSome(int fd, const std::string& text) {
    // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE, which by default
    // ends the process.
    const ssize_t sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return sent > 0 ? std::size_t(sent) : 0;
}

}  // namespace

ControlSocket::~ControlSocket() {
    for (auto& client : clients_)
        if (client.fd >= 0) close(client.fd);
    if (listener_ < 0) return;
    close(listener_);
    struct stat now {};
    // The name may belong to another console's socket by now. The file is removed only if device
    // and inode are still those that listen noted.
    if (lstat(path_.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_)
        unlink(path_.c_str());
}

ControlResult ControlSocket::listen(const std::string& path, std::optional<gid_t> group) {
    const auto address = addressOf(path);
    if (!address)
        return {ControlProblem::Failed, "the control socket's path must have 1 to " +
                                            std::to_string(sizeof(sockaddr_un::sun_path) - 1) +
                                            " bytes"};
    struct stat there {};
    // lstat does not follow a symbolic link, so a link at this path is refused as not being a
    // socket.
    if (lstat(path.c_str(), &there) == 0) {
        if (!S_ISSOCK(there.st_mode))
            return {ControlProblem::NotASocket,
                    path + " is there and is not a socket; it is left alone"};
        if (someoneListens(*address))
            return {ControlProblem::InUse, "another console listens at " + path};
        // bind would fail while the old file is there, even with nobody listening.
        unlink(path.c_str());  // a console that has gone left it
    }
    const int fd = newSocket();
    if (fd < 0) return {ControlProblem::Failed, "no socket: " + reason()};
    // Made private at once: there is no moment in which another user may connect.
    const mode_t kept = umask(0177);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    // The mask belongs to the whole process, so it is put back whether bind worked or not. With
    // 0177 in force, bind makes the file with mode 0600.
    umask(kept);
    if (!bound || ::listen(fd, 8) != 0) {
        const std::string why = reason();
        close(fd);
        return {ControlProblem::Failed, "cannot listen at " + path + ": " + why};
    }
    // The uid of -1 leaves the owner as it is. The group is changed before the mode is widened, so
    // the file's first group never gets access in between.
    if (group && (chown(path.c_str(), uid_t(-1), *group) != 0 || chmod(path.c_str(), 0660) != 0)) {
        const std::string why = reason();
        close(fd);
        unlink(path.c_str());
        return {ControlProblem::Failed, "cannot give the control socket to its group: " + why};
    }
    struct stat made {};
    lstat(path.c_str(), &made);
    // The members are set only after every step has worked, so a failed listen leaves the object
    // as it was.
    listener_ = fd;
    path_ = path;
    device_ = made.st_dev;
    inode_ = made.st_ino;
    group_ = group;
    return {};
}

void ControlSocket::addDescriptors(std::vector<pollfd>& descriptors) const {
    if (listener_ < 0) return;
    descriptors.push_back({listener_, POLLIN, 0});
    // POLLOUT is asked for only while output waits. A socket with room is writable nearly all the
    // time, and poll would return at once on every pass.
    for (const auto& client : clients_)
        descriptors.push_back(
            {client.fd, short(POLLIN | (client.output.empty() ? 0 : POLLOUT)), 0});
}

// Does not look at what poll reported: it tries each client, and the non-blocking calls return at
// once when there is nothing to do.
std::vector<ControlLine> ControlSocket::service() {
    std::vector<ControlLine> lines;
    if (listener_ < 0) return lines;
    const auto serve = [this, &lines](std::size_t from) {
        for (std::size_t i = from; i < clients_.size(); ++i) {
            Client& client = clients_[i];
            if (client.fd >= 0) flush(client);
            // Tested again because flush may just have dropped the client.
            if (client.fd >= 0) read(client, lines);
        }
        // Erased after the loop, so indexes and references stay valid while clients are being
        // served.
        clients_.erase(std::remove_if(clients_.begin(), clients_.end(),
                                      [](const Client& client) { return client.fd < 0; }),
                       clients_.end());
    };
    // Who has gone makes room before who waits is let in.
    serve(0);
    // The clients still there fill the first places and accept appends behind them. The second
    // round therefore serves the newcomers alone, whose first command can be read in this same
    // pass.
    const std::size_t known = clients_.size();
    accept();
    serve(known);
    return lines;
}

// An answer to a client that has gone is silently discarded. The backlog is measured after flush,
// so it counts only what the socket would not take.
void ControlSocket::answer(int id, const std::string& line) {
    for (auto& client : clients_) {
        if (client.id != id || client.fd < 0) continue;
        client.output += line;
        client.output += '\n';
        flush(client);
        if (client.fd >= 0 && client.output.size() > CONTROL_ANSWER_BACKLOG)
            drop(client, "it does not read its answers");
    }
}

std::vector<std::string> ControlSocket::takeNotes() { return std::exchange(notes_, {}); }

void ControlSocket::accept() {
    for (;;) {
        // Takes everyone who waits, until accept4 fails, normally because the queue is empty. On
        // Linux the new socket does not inherit the listener's flags, so they are given again.
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        ucred credentials{};
        socklen_t size = sizeof credentials;
        // The kernel recorded these credentials when the peer connected; the client cannot simply
        // claim another uid in its text.
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
            close(fd);
            continue;
        }
        ControlPeer peer{credentials.uid, userName(credentials.uid)};
        if (!mayConnect(credentials.uid)) {
            sendSome(fd, "{\"ok\":false,\"error\":\"refused: this console is not " + peer.user +
                             "'s to control\"}\n");
            close(fd);
            notes_.push_back("control socket: refused " + peer.user);
            continue;
        }
        // service has already erased the clients that left, so the size counts open connections.
        if (clients_.size() >= CONTROL_CLIENT_LIMIT) {
            sendSome(fd, "{\"ok\":false,\"error\":\"busy: too many clients\"}\n");
            close(fd);
            notes_.push_back("control socket: refused " + peer.user + ", too many clients");
            continue;
        }
        // The id counts up, while the system reuses descriptor numbers. An answer meant for a
        // client that has left therefore does not reach the one that got its descriptor.
        clients_.push_back({nextId_++, fd, std::move(peer), {}, false, {}});
    }
}

// Collects bytes until a newline. An unfinished line stays in client.input for the next pass, and
// one call may add several lines.
void ControlSocket::read(Client& client, std::vector<ControlLine>& lines) {
    char buffer[512];
    // A client that writes without end waits for the next pass, behind the others.
    for (int reads = 0; reads < READS_A_PASS; ++reads) {
        const ssize_t got = recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        // 0 means that the peer has closed its side; text without a final newline is then
        // discarded.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            drop(client, {});
            return;
        }
        if (got < 0) return;
        for (ssize_t i = 0; i < got; ++i) {
            const char byte = buffer[i];
            if (byte == '\n') {
                if (!client.input.empty() && client.input.back() == '\r') client.input.pop_back();
                // An overlong line is reported once, at its newline, without its text. Clearing
                // the flag lets the following line start afresh.
                if (client.overlong)
                    lines.push_back({client.id, client.peer, {}, true});
                else
                    lines.push_back({client.id, client.peer, std::move(client.input), false});
                // Needed even after the move, which leaves the string valid but with unspecified
                // content.
                client.input.clear();
                client.overlong = false;
            } else if (client.input.size() < CONTROL_LINE_LIMIT) {
                client.input += byte;
            } else {
                // The bytes past the limit are thrown away, so input does not outgrow
                // CONTROL_LINE_LIMIT.
                client.overlong = true;
            }
        }
    }
}

// send may take just a part: of 1000 bytes with 600 taken, 400 stay and are tried again at once.
// When the socket is full they wait in output, and addDescriptors asks for POLLOUT.
void ControlSocket::flush(Client& client) {
    while (!client.output.empty()) {
        const ssize_t sent = send(client.fd, client.output.data(), client.output.size(),
                                  MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            client.output.erase(0, std::size_t(sent));
        } else if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        } else {
            drop(client, {});
            return;
        }
    }
}

// An empty why is an ordinary leave and makes no note. The entry stays in clients_, because the
// callers still hold a reference to it, and fd -1 keeps it from being closed twice.
void ControlSocket::drop(Client& client, const std::string& why) {
    if (!why.empty()) notes_.push_back("control socket: dropped " + client.peer.user + ": " + why);
    close(client.fd);
    client.fd = -1;
}

bool ControlSocket::mayConnect(uid_t uid) const {
    // The group is looked up at each connection that needs it, and without a group_ only root and
    // the console's own effective user get in.
    return uid == 0 || uid == geteuid() || (group_ && memberOf(uid, *group_));
}

Result<ControlProblem> askControlSocket(const std::string& path, const std::string& command,
                                        int timeoutMs, std::string& answer) {
    const auto address = addressOf(path);
    if (!address) return {ControlProblem::Failed, "no such control socket: " + path};
    // Unlike the server's sockets this one blocks, so send waits for room instead of failing.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {ControlProblem::Failed, "no socket: " + reason()};
    if (!connectTo(fd, *address)) {
        const std::string why = reason();
        close(fd);
        return {ControlProblem::Failed, "no console listens at " + path + ": " + why};
    }
    const std::string line = command + "\n";
    if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) != ssize_t(line.size())) {
        const std::string why = reason();
        close(fd);
        return {ControlProblem::Failed, "the console at " + path + " took no command: " + why};
    }
    // The time-out starts once the command has been sent and covers the whole answer; it does not
    // start again with each byte.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    answer.clear();
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        pollfd wait{fd, POLLIN, 0};
        if (left <= 0 || poll(&wait, 1, int(left)) <= 0) break;
        char byte = 0;
        const ssize_t got = recv(fd, &byte, 1, 0);
        if (got <= 0) break;
        if (byte == '\n') {
            close(fd);
            return {};
        }
        answer += byte;
    }
    // Reached when the time is up, the wait fails or the console closes first. answer may then
    // hold the beginning of a line.
    close(fd);
    return {ControlProblem::Failed, "the console at " + path + " gave no answer"};
}

}  // namespace os
