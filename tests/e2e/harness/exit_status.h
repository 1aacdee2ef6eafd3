#pragma once

#include <ostream>
#include <string>

namespace e2e {

// How a program ended: its exit code, or the signal that ended it.
struct ExitStatus {
    bool signalled = false;
    int value = 0;  // the exit code, or the signal number when signalled

    static ExitStatus fromWait(int waitStatus);
    static ExitStatus exited(int code) { return {false, code}; }

    bool operator==(const ExitStatus& other) const {
        return signalled == other.signalled && value == other.value;
    }
    bool operator!=(const ExitStatus& other) const { return !(*this == other); }
    std::string describe() const;
};

inline std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
    return out << status.describe();
}

}  // namespace e2e
