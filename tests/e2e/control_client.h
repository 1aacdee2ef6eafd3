#pragma once
// A line computer on the console's control socket: it connects as the test's own user,
// writes command lines and takes the answer lines, never blocking, so the test pumps the
// console's terminal while it waits.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

namespace e2e {

class ControlClient {
public:
    explicit ControlClient(const std::string& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close(fd_);
            fd_ = -1;
            return;
        }
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~ControlClient() {
        if (fd_ >= 0) close(fd_);
    }
    ControlClient(const ControlClient&) = delete;
    ControlClient& operator=(const ControlClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }

    // Whatever bytes, a line end included or not; false when they did not all go.
    bool send(const std::string& bytes) {
        return fd_ >= 0 &&
               ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }

    // The next whole answer line, without its line end, once it has come.
    std::optional<std::string> takeLine() {
        char bytes[4096];
        ssize_t n = 0;
        while (fd_ >= 0 && (n = recv(fd_, bytes, sizeof bytes, 0)) > 0)
            input_.append(bytes, std::size_t(n));
        if (n == 0) closed_ = true;
        const std::size_t end = input_.find('\n');
        if (end == std::string::npos) return std::nullopt;
        std::string line = input_.substr(0, end);
        input_.erase(0, end + 1);
        return line;
    }
    // Whether the console has closed the connection (seen by takeLine).
    bool closedByPeer() const { return closed_; }

private:
    int fd_ = -1;
    std::string input_;
    bool closed_ = false;
};

}  // namespace e2e
