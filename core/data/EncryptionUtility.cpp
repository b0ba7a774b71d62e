#include "core/data/EncryptionUtility.h"

#include <utility>
#include <vector>

#include "platform/codec/Base64.h"
#include "platform/codec/Crypto.h"

#ifndef SURVIVOR_CIPHER_PASS_PHRASE
#error "SURVIVOR_CIPHER_PASS_PHRASE is set by core/CMakeLists.txt"
#endif

namespace game {

namespace {

using platform::AesPadding;
using platform::CipherMode;
using platform::Crypto;

constexpr size_t BLOCK_SIZE = 16;

// The vector is fixed and not stored with the text: earlier files depend on it.
constexpr std::array<uint8_t, BLOCK_SIZE> ZERO_IV{};

std::string& PassPhrase() {
    static std::string phrase = SURVIVOR_CIPHER_PASS_PHRASE;
    return phrase;
}

}  // namespace

const std::string& EncryptionUtility::EncryptionKey() {
    return PassPhrase();
}

void EncryptionUtility::SetEncryptionKey(std::string encryptionKey) {
    PassPhrase() = std::move(encryptionKey);
}

std::array<uint8_t, 32> EncryptionUtility::GetKey() {
    return Crypto::Sha256(Crypto::Bytes(PassPhrase()));
}

std::string EncryptionUtility::Encrypt(std::string_view plainText) {
    const auto key = GetKey();
    std::vector<uint8_t> cipher;
    if (!Crypto::AesEncrypt(CipherMode::Cbc, key, ZERO_IV, Crypto::Bytes(plainText),
                            AesPadding::Pkcs7, cipher)) {
        // Only an internal failure of the cipher library can get here.
        throw EncryptionError("The text could not be enciphered");
    }
    return platform::Base64::Encode(cipher);
}

std::string EncryptionUtility::Decrypt(std::string_view encryptedText) {
    std::vector<uint8_t> cipher;
    if (!platform::Base64::Decode(encryptedText, cipher))
        throw EncryptionError("The encrypted text is not valid Base64");
    // Padding always adds at least one byte, so even an empty text fills a block.
    if (cipher.empty() || cipher.size() % BLOCK_SIZE != 0) {
        throw EncryptionError("The encrypted data (" + std::to_string(cipher.size()) +
                              " bytes) is not a whole number of 16-byte blocks");
    }
    const auto key = GetKey();
    std::vector<uint8_t> plain;
    if (!Crypto::AesDecrypt(CipherMode::Cbc, key, ZERO_IV, cipher, AesPadding::Pkcs7, plain)) {
        throw EncryptionError(
            "The encrypted data has invalid padding: another pass phrase or damaged data");
    }
    return std::string(plain.begin(), plain.end());
}

}  // namespace game
