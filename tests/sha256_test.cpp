#include "launcher/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A message of the length, in bytes that are not all alike.
std::string Message(std::size_t length) {
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
        bytes += static_cast<char>((i * 7 + 1) % 256);
    }
    return bytes;
}

std::string HexOf(const std::string& bytes) {
    Sha256 sum;
    sum.Add(bytes);
    return sum.FinishHex();
}

struct Known {
    std::size_t length;
    const char* sum;  // as sha256sum gives it
};

// The lengths around the padding's edges: up to 55 bytes the length fits the last block, from
// 56 on it needs a block of its own.
const Known kKnown[] = {
    {0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {55, "16fa57a0a3423a715d594516339f36189d6b5f93754a9714fef202616a9fabfe"},
    {56, "c37b44e5f1b18554b36966f4f8e08bfbf3164c4b6c10374d12d89850892073c5"},
    {63, "bbba992d2c85af960fb2987a1fd05e0aa82a3db3c740dd8982a9e273b75e36a3"},
    {64, "66bd4633ed6f71c4ecfa4763bf7ba1c8ec7612de9aa6c0578a7b675207c71e0b"},
    {65, "9f7dc47107b750a1f3d35db5d9547f24ef40da5b731b9540d4f43710a154f6c9"},
    {119, "a3ed307b730fa77c07531300c6e4a282330011d4d4caf6bb7b63ae05950f4b66"},
    {1000, "095ecb62e30793ab4b954cd6a0586d0cc91f7ea5b1332694d8da780e98676d78"},
};

TEST(Sha256, GivesWhatSha256sumGives) {
    EXPECT_EQ(HexOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    for (const Known& known : kKnown) {
        SCOPED_TRACE(known.length);
        EXPECT_EQ(HexOf(Message(known.length)), known.sum);
    }
}

// A file is read in pieces; where they end must not matter.
TEST(Sha256, PiecesGiveTheSameSumAsTheWhole) {
    const std::string bytes = Message(1000);
    for (const std::size_t piece : {1U, 7U, 63U, 64U, 65U, 200U}) {
        SCOPED_TRACE(piece);
        Sha256 sum;
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            sum.Add(std::string_view(bytes).substr(at, piece));
        }
        EXPECT_EQ(sum.FinishHex(), kKnown[7].sum);
    }
}

}  // namespace
