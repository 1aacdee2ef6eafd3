#pragma once
// Prompt delivery of the controller's one-byte replies through USB-serial adapters, whose
// drivers hold received bytes up to a latency timer (16 ms on the common FTDI chips).
// Two knobs ask for less: the serial-info low-latency flag, and the latency timer in
// sysfs where the driver has one. Devices without them are left alone, silently.

#include <memory>
#include <optional>
#include <string>

namespace os {

// The knobs of one device.
class LatencyKnobs {
public:
    virtual ~LatencyKnobs() = default;
    // The serial-info flags; nullopt when the device has none (a pseudo-terminal).
    virtual std::optional<int> serialFlags() = 0;
    virtual bool setSerialFlags(int flags) = 0;
    // The driver's latency timer in milliseconds; nullopt when it exposes none.
    virtual std::optional<int> latencyTimerMs() = 0;
    virtual bool setLatencyTimerMs(int ms) = 0;
};

// The knobs of the open device fd at path: TIOCGSERIAL/TIOCSSERIAL, and the latency_timer
// of its tty under root + "/sys" (root is "" for the running system).
std::unique_ptr<LatencyKnobs> deviceLatencyKnobs(int fd, const std::string& path,
                                                 const std::string& root);

// The latency timer's setting now, read without opening the device; nullopt without a timer.
std::optional<int> readLatencyTimerMs(const std::string& path, const std::string& root);

// Turns both knobs to low latency and gives back exactly what it turned.
class LowLatency {
public:
    void request(LatencyKnobs& knobs);
    void restore(LatencyKnobs& knobs);
    // For the trace: "low latency on (serial flag; latency timer 16 -> 1 ms)", "low
    // latency already on", "low latency refused", or "no low-latency setting".
    std::string summary() const;

private:
    bool offered_ = false;  // the device has at least one of the knobs
    bool already_ = false;  // it was low already
    std::optional<int> flagsBefore_;
    std::optional<int> timerBefore_;
};

}  // namespace os
