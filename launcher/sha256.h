#pragma once
// SHA-256, to recognise a picture by the checksum that sha256sum wrote into the list of shipped
// pictures. Plain C++, so that the launcher reads the list the same way on every system.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Sha256 {
  public:
    Sha256();

    // Adds the next bytes of the message.
    void Add(std::string_view bytes);

    // The checksum of everything added, as sha256sum writes it: 64 lower-case hexadecimal
    // digits. Ends the message; add nothing after it.
    std::string FinishHex();

  private:
    void Compress(const unsigned char* block);

    std::array<std::uint32_t, 8> state_;
    std::array<unsigned char, 64> block_{};
    std::size_t filled_ = 0;    // bytes waiting in block_
    std::uint64_t length_ = 0;  // bytes added in all
};
