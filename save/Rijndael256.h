// Rijndael with a 256-bit block and a 256-bit key, in cipher-block chaining,
// for the save file cipher. Not AES: AES is Rijndael with a 128-bit block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace game {

class Rijndael256 {
public:
    static constexpr size_t BLOCK_SIZE = 32;
    static constexpr size_t KEY_SIZE = 32;
    static constexpr int ROUNDS = 14;

    explicit Rijndael256(std::span<const uint8_t, KEY_SIZE> key);

    // One block; in and out may be the same bytes.
    void EncryptBlock(std::span<const uint8_t, BLOCK_SIZE> in,
                      std::span<uint8_t, BLOCK_SIZE> out) const;
    void DecryptBlock(std::span<const uint8_t, BLOCK_SIZE> in,
                      std::span<uint8_t, BLOCK_SIZE> out) const;

    // Chained over whole blocks, in place, starting from the vector. False,
    // with the data untouched, when its length is not a multiple of the block.
    bool EncryptCbc(std::span<const uint8_t, BLOCK_SIZE> iv, std::span<uint8_t> data) const;
    bool DecryptCbc(std::span<const uint8_t, BLOCK_SIZE> iv, std::span<uint8_t> data) const;

private:
    static constexpr size_t COLUMNS = BLOCK_SIZE / 4;
    using Words = std::array<uint32_t, COLUMNS*(ROUNDS + 1)>;

    // Column c of round key r is word r * COLUMNS + c, its four bytes packed
    // low byte first as the state's columns are.
    Words m_roundKeys{};
    // The same keys with InvMixColumns applied to rounds 1 to ROUNDS - 1, for
    // the table-driven inverse cipher.
    Words m_decryptKeys{};
};

}  // namespace game
