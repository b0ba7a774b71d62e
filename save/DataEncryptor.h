// The save file cipher: encrypts a byte block under a pass phrase with a key
// derived afresh for each call, so the same block never encrypts alike.
// Output: 32 bytes of salt, 32 bytes of vector, then the cipher text.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace game {

// Thrown for a block that cannot be deciphered at all (shorter than salt and
// vector, or not whole cipher blocks) and when the secure random source or the
// key derivation fails. A wrong pass phrase is not detected: it deciphers to
// meaningless bytes of the right length.
class DataEncryptorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataEncryptor {
public:
    DataEncryptor() = delete;

    // Key and block size in bits; salt, vector and key are Keysize / 8 bytes.
    static constexpr int Keysize = 256;
    // Of PBKDF2 with HMAC-SHA1 over the UTF-8 pass phrase and the salt.
    static constexpr int DerivationIterations = 1000;

    // 256-bit-block Rijndael in CBC with zero padding: a plain text of whole
    // blocks gets no extra block, so 33 bytes give 64 + 64 and 32 give 64 + 32.
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> plainTextBytes,
                                        std::string_view passPhrase);
    // The plain text followed by the padding zeros (a multiple of 32 bytes);
    // the caller's own format tells the real length.
    static std::vector<uint8_t> Decrypt(std::span<const uint8_t> bytes,
                                        std::string_view passPhrase);

private:
    static std::vector<uint8_t> Generate256BitsOfRandomEntropy();
};

}  // namespace game
