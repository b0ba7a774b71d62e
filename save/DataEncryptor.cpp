#include "save/DataEncryptor.h"

#include <algorithm>

#include "platform/codec/Crypto.h"
#include "save/Rijndael256.h"

namespace game {

namespace {

constexpr size_t PART_SIZE = DataEncryptor::Keysize / 8;
static_assert(PART_SIZE == Rijndael256::BLOCK_SIZE && PART_SIZE == Rijndael256::KEY_SIZE);

std::vector<uint8_t> DeriveKey(std::string_view passPhrase, std::span<const uint8_t> salt) {
    std::vector<uint8_t> key = platform::Crypto::Pbkdf2(platform::Crypto::Bytes(passPhrase), salt,
                                                        DataEncryptor::DerivationIterations,
                                                        PART_SIZE, platform::Digest::Sha1);
    if (key.size() != PART_SIZE)
        throw DataEncryptorError("The save cipher key could not be derived");
    return key;
}

}  // namespace

std::vector<uint8_t> DataEncryptor::Generate256BitsOfRandomEntropy() {
    std::vector<uint8_t> bytes = platform::Crypto::SecureRandomBytes(PART_SIZE);
    if (bytes.size() != PART_SIZE)
        throw DataEncryptorError("The secure random source gave no bytes");
    return bytes;
}

std::vector<uint8_t> DataEncryptor::Encrypt(std::span<const uint8_t> plainTextBytes,
                                            std::string_view passPhrase) {
    const std::vector<uint8_t> salt = Generate256BitsOfRandomEntropy();
    const std::vector<uint8_t> iv = Generate256BitsOfRandomEntropy();
    const std::vector<uint8_t> key = DeriveKey(passPhrase, salt);

    const size_t padded = (plainTextBytes.size() + PART_SIZE - 1) / PART_SIZE * PART_SIZE;
    std::vector<uint8_t> result(2 * PART_SIZE + padded, 0);
    std::copy(salt.begin(), salt.end(), result.begin());
    std::copy(iv.begin(), iv.end(), result.begin() + PART_SIZE);
    std::copy(plainTextBytes.begin(), plainTextBytes.end(), result.begin() + 2 * PART_SIZE);

    Rijndael256 cipher(std::span<const uint8_t, PART_SIZE>(key.data(), PART_SIZE));
    cipher.EncryptCbc(std::span<const uint8_t, PART_SIZE>(iv.data(), PART_SIZE),
                      std::span<uint8_t>(result).subspan(2 * PART_SIZE));
    return result;
}

std::vector<uint8_t> DataEncryptor::Decrypt(std::span<const uint8_t> bytes,
                                            std::string_view passPhrase) {
    if (bytes.size() < 2 * PART_SIZE)
        throw DataEncryptorError("The encrypted block is shorter than its salt and vector");
    if ((bytes.size() - 2 * PART_SIZE) % PART_SIZE != 0)
        throw DataEncryptorError("The encrypted block is not whole cipher blocks");

    const std::span<const uint8_t> salt = bytes.first(PART_SIZE);
    const std::span<const uint8_t, PART_SIZE> iv(bytes.data() + PART_SIZE, PART_SIZE);
    const std::vector<uint8_t> key = DeriveKey(passPhrase, salt);

    std::vector<uint8_t> plain(bytes.begin() + 2 * PART_SIZE, bytes.end());
    Rijndael256 cipher(std::span<const uint8_t, PART_SIZE>(key.data(), PART_SIZE));
    cipher.DecryptCbc(iv, plain);
    return plain;
}

}  // namespace game
