#pragma once
// The console's control socket: a Unix stream socket at a path that a line computer, a
// foot-switch script or a PLC gateway connects to, one command a line, one answer a line.
//
// Who may connect is checked on every connection with the peer's credentials, not only by
// the file's mode: the console's own user, root, and the members of one group when one is
// named. Nothing a client sends can hold the console up: every descriptor is non-blocking,
// a line is bounded, the clients are counted, and a client that does not read its answers
// is dropped once its answers pile up. What was refused or dropped is told as a note for
// the trace.

#include <poll.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/result.h"

namespace os {

enum class ControlProblem : uint8_t {
    None,
    InUse,       // another console listens at the path
    NotASocket,  // something else is there, which is never replaced
    Failed,
};
using ControlResult = Result<ControlProblem>;

struct ControlPeer {
    uid_t uid = 0;
    std::string user;  // the login name, or the number when it has none
};

struct ControlLine {
    int client = 0;  // for the answer
    ControlPeer peer;
    std::string text;       // without its line end
    bool overlong = false;  // the line was longer than CONTROL_LINE_LIMIT: text is empty
};

constexpr std::size_t CONTROL_LINE_LIMIT = 256;
constexpr std::size_t CONTROL_CLIENT_LIMIT = 16;
constexpr std::size_t CONTROL_ANSWER_BACKLOG = std::size_t{64} * 1024;

class ControlSocket {
public:
    ControlSocket() = default;
    ~ControlSocket();  // closes every descriptor and removes the path it made
    ControlSocket(const ControlSocket&) = delete;
    ControlSocket& operator=(const ControlSocket&) = delete;

    // Listens at path. A socket there that nobody listens at (a console that has gone) is
    // replaced; anything else is refused. group: a group whose members may connect too.
    ControlResult listen(const std::string& path, std::optional<gid_t> group = std::nullopt);
    bool listening() const { return listener_ >= 0; }
    const std::string& path() const { return path_; }

    // The listener and every client, for a poll that waits for input.
    void addDescriptors(std::vector<pollfd>& descriptors) const;
    // Accepts who waits, reads what came, and returns the whole lines; never blocks.
    std::vector<ControlLine> service();
    // One answer line (the line end is added); a client whose answers pile up is dropped.
    void answer(int client, const std::string& line);
    // What was refused or dropped since the last call, in words for the trace.
    std::vector<std::string> takeNotes();

private:
    struct Client {
        int id;
        int fd;
        ControlPeer peer;
        std::string input;
        bool overlong = false;  // the rest of an over-long line is passed over
        std::string output;
    };

    void accept();
    void read(Client& client, std::vector<ControlLine>& lines);
    void flush(Client& client);
    void drop(Client& client, const std::string& why);
    bool mayConnect(uid_t uid) const;

    int listener_ = -1;
    std::string path_;
    dev_t device_ = 0;  // of the socket file made, so only that one is removed
    ino_t inode_ = 0;
    std::optional<gid_t> group_;
    std::vector<Client> clients_;
    int nextId_ = 1;
    std::vector<std::string> notes_;
};

// The client's side: sends one command to the console listening at path and returns its
// answer line, or a problem saying why there was none. Waits at most timeoutMs for it.
Result<ControlProblem> askControlSocket(const std::string& path, const std::string& command,
                                        int timeoutMs, std::string& answer);

}  // namespace os
