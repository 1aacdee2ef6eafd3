#pragma once
// A joystick for the console: Linux joystick events written into a FIFO that the console
// opens as its joystick device.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace e2e {

class JoystickFeed {
public:
    explicit JoystickFeed(std::string path) : path_(std::move(path)) {
        if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
    }
    ~JoystickFeed() {
        unplug();
        unlink(path_.c_str());
    }
    JoystickFeed(const JoystickFeed&) = delete;
    JoystickFeed& operator=(const JoystickFeed&) = delete;

    // Read and write, so opening never waits for the console to open its end.
    void plugIn() {
        if (fd_ < 0)
            fd_ = open(path_.c_str(),
                       O_RDWR | O_NONBLOCK | O_CLOEXEC);  // the console must not hold it too
        if (fd_ < 0) throw std::runtime_error("open " + path_);
    }
    void unplug() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    void axis(uint8_t number, int16_t value) { send(0x02, number, value); }
    void button(uint8_t number, bool held) { send(0x01, number, held ? 1 : 0); }

private:
    void send(uint8_t type, uint8_t number, int16_t value) {
        struct {
            uint32_t time;
            int16_t value;
            uint8_t type;
            uint8_t number;
        } event{0, value, type, number};
        static_assert(sizeof event == 8);
        if (write(fd_, &event, sizeof event) != sizeof event)
            throw std::runtime_error("write " + path_);
    }

    std::string path_;
    int fd_ = -1;
};

}  // namespace e2e
