/*
 * Writes timestamped lines to a stdio file that start opens through openTraceTarget. The public
 * calls format their lines through writeLine and then flush once. A failed write or flush closes
 * the file and keeps the reason, after which further lines are ignored until a new start; stop
 * hands that reason over.
 */
#include "serial/trace.h"

#include "serial/trace_target.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

// The write error that ended a trace is told once the screen is given back: the trace
// outlives the console.
Trace::~Trace() {
    if (const Status stopped = stop(); !stopped.ok())
        std::fprintf(stderr, "torvan: %s\n", stopped.detail.c_str());
}

// Takes errno as an argument because building the text and closing the file may change it. An
// earlier reason still untold is kept. The null file_ is what turns later writes into no-ops.
void Trace::endOnError(int error) {
    if (writeFailure_.empty())
        writeFailure_ = "the trace file " + path_ +
                        " could not be written: " + std::strerror(error) + "; the trace ends there";
    std::fclose(file_);
    file_ = nullptr;
}

// What was buffered goes out first, so a failure of that last write is not lost either.
void Trace::close() {
    if (!file_) return;
    if (std::fflush(file_) != 0) {
        // endOnError has closed the file already, so going on would close it twice.
        endOnError(errno);
        return;
    }
    std::fclose(file_);
    file_ = nullptr;
}

void Trace::writeLine(const char* text) {
    if (!file_) return;
    const double seconds =
        std::chrono::duration<double>(os::MonotonicClock::now() - start_).count();
    if (std::fprintf(file_, "%11.6f  %s\n", seconds, text) < 0) endOnError(errno);
}

void Trace::flush() {
    if (file_ && std::fflush(file_) != 0) endOnError(errno);
}

void Trace::writeByte(const char* direction, uint8_t byte, const std::string& after) {
    if (!file_) return;
    char text[16];
    std::snprintf(text, sizeof text, "%s 0x%02X", direction, byte);
    // The joined string is a temporary that lives until writeLine returns, so its c_str() stays
    // valid for the call.
    writeLine(after.empty() ? text : (text + after).c_str());
}

Status Trace::start(const std::string& path) {
    // The running trace ends here even if the new target is then refused.
    close();
    const TraceTarget target = openTraceTarget(path);
    if (target.fd < 0)
        return failedWith("cannot write the trace file " + path + ": " + target.reason);
    // On success the FILE owns the descriptor; on failure it is still ours to close, with errno
    // saved first.
    file_ = fdopen(target.fd, "a");
    if (!file_) {
        const int error = errno;
        ::close(target.fd);
        return failedWith("cannot write the trace file " + path + ": " + std::strerror(error));
    }
    path_ = path;
    start_ = os::MonotonicClock::now();
    const std::time_t now = std::time(nullptr);
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    std::fprintf(file_, "# serial trace started %s; times in seconds since then\n", started);
    flush();
    return {};
}

Status Trace::startFromEnvironment() {
    // A trace asked for on the command line is the operator's word for this run.
    if (file_) return {};
    const char* path = std::getenv("TORVAN_TRACE");
    // A variable set to nothing counts as unset.
    if (!path || !*path) return {};
    return start(path);
}

Status Trace::stop() {
    close();
    std::string failure;
    // The swap empties the member, so a failure told here isn't told again by the destructor.
    failure.swap(writeFailure_);
    return failure.empty() ? Status{} : failedWith(failure);
}

void Trace::sent(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) writeByte("TX", bytes[i]);
    flush();
}

void Trace::received(uint8_t byte) {
    writeByte("RX", byte);
    flush();
}

void Trace::dropped(const uint8_t* bytes, size_t count, const std::string& reason) {
    for (size_t i = 0; i < count; ++i) writeByte("TX", bytes[i], " dropped: " + reason);
    flush();
}

void Trace::discarded(const std::vector<uint8_t>& bytes) {
    for (uint8_t byte : bytes) writeByte("RX", byte, " discarded");
    flush();
}

void Trace::event(const std::string& text) {
    writeLine(text.c_str());
    flush();
}
