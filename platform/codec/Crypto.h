// Hashes, key derivation, AES and secure random bytes over OpenSSL, for save
// protection and content checksums. Nothing here throws: failures are results.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Digest { Sha1, Sha256 };
enum class CipherMode { Cbc, Ecb };
enum class AesPadding { Pkcs7, None };

class Crypto {
public:
    using Sha256Hash = std::array<uint8_t, 32>;

    static Sha256Hash Sha256(std::span<const uint8_t> data);
    static Sha256Hash HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> data);

    // PBKDF2 with HMAC over the digest; empty when iterations or keyLength is
    // not positive.
    static std::vector<uint8_t> Pbkdf2(std::span<const uint8_t> password,
                                       std::span<const uint8_t> salt, int iterations,
                                       size_t keyLength, Digest digest = Digest::Sha1);

    // AES with a 16, 24 or 32 byte key; CBC needs a 16 byte iv, ECB ignores it.
    // Without padding the data must be whole 16 byte blocks. False, with out
    // untouched, on a bad key or iv size, bad padding or any other failure.
    static bool AesEncrypt(CipherMode mode, std::span<const uint8_t> key,
                           std::span<const uint8_t> iv, std::span<const uint8_t> data,
                           AesPadding padding, std::vector<uint8_t>& out);
    static bool AesDecrypt(CipherMode mode, std::span<const uint8_t> key,
                           std::span<const uint8_t> iv, std::span<const uint8_t> data,
                           AesPadding padding, std::vector<uint8_t>& out);

    // Bytes from the operating system's secure generator; empty, with an error
    // logged, if it fails.
    static std::vector<uint8_t> SecureRandomBytes(size_t count);

    // Lower-case hex; FromHex accepts either case and fails, with out
    // untouched, on an odd length or a non-hex character.
    static std::string ToHex(std::span<const uint8_t> data);
    static bool FromHex(std::string_view text, std::vector<uint8_t>& out);

    // The bytes of a text, for the functions above.
    static std::span<const uint8_t> Bytes(std::string_view text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }
};

// HMAC-SHA-256 under one key that signs or checks many messages: the keyed
// state is set up once, and each Mac runs on a copy of it, which spares the
// digest look-up and key setup of Crypto::HmacSha256 on every call.
class HmacSha256Key {
public:
    explicit HmacSha256Key(std::span<const uint8_t> key);
    ~HmacSha256Key();
    HmacSha256Key(HmacSha256Key&&) noexcept;
    HmacSha256Key& operator=(HmacSha256Key&&) noexcept;

    // Crypto::HmacSha256(key, data). False, with an error logged and out
    // untouched, when OpenSSL fails (the key's setup included): a caller
    // checking a signature must then refuse it.
    bool Mac(std::span<const uint8_t> data, Crypto::Sha256Hash& out) const;

private:
    struct State;
    std::unique_ptr<State> m_state;  // null when the key's setup failed
};

}  // namespace platform
