#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace e2e {

// The far end of a serial line: a pseudo-terminal whose slave path the console is
// given as a COM port (TORVAN_COM1=path). It keeps a descriptor of the slave itself,
// so the line stays up while the console closes and reopens it.
class SerialPeer {
 public:
  SerialPeer();
  ~SerialPeer();
  SerialPeer(const SerialPeer&) = delete;
  SerialPeer& operator=(const SerialPeer&) = delete;

  const std::string& path() const { return path_; }

  // Reads until `count` bytes have come or `bound` has passed; returns what came.
  std::string receive(std::size_t count, std::chrono::milliseconds bound);
  // What has come so far, without waiting.
  std::string receiveWaiting();
  void send(std::string_view bytes);

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

}  // namespace e2e
