#pragma once
// SHA-256 (FIPS 180-4), for naming a project file's bytes in the journal: small enough to
// read whole, so no library is pulled in for it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace journal {

class Sha256 {
public:
    Sha256();
    void update(std::string_view bytes);
    // The digest as 64 lowercase hex digits; the object is spent afterwards.
    std::string hexDigest();

private:
    void compress(const uint8_t* block);

    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> block_{};
    std::size_t filled_ = 0;
    uint64_t length_ = 0;  // in bytes
};

std::string sha256Hex(std::string_view bytes);

}  // namespace journal
