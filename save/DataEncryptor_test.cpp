#include "save/DataEncryptor.h"

#include <gtest/gtest.h>
#include <mcrypt.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/codec/Crypto.h"

using game::DataEncryptor;
using game::DataEncryptorError;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RandomBytes(std::mt19937& random, size_t count) {
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(byte(random));
    return bytes;
}

Bytes ZeroPadded(Bytes bytes) {
    bytes.resize((bytes.size() + 31) / 32 * 32, 0);
    return bytes;
}

// Deciphers a block with nothing of ours: the key from PBKDF2-HMAC-SHA1 as
// the format defines it, the cipher from libmcrypt.
Bytes DecryptWithReference(const Bytes& block, const std::string& passPhrase) {
    const Bytes salt(block.begin(), block.begin() + 32);
    Bytes iv(block.begin() + 32, block.begin() + 64);
    Bytes data(block.begin() + 64, block.end());
    Bytes key = platform::Crypto::Pbkdf2(platform::Crypto::Bytes(passPhrase), salt, 1000, 32,
                                         platform::Digest::Sha1);
    MCRYPT module = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                       const_cast<char*>("cbc"), nullptr);
    EXPECT_NE(module, nullptr);
    if (module == nullptr)
        return {};
    EXPECT_EQ(mcrypt_generic_init(module, key.data(), 32, iv.data()), 0);
    if (!data.empty()) {
        EXPECT_EQ(mdecrypt_generic(module, data.data(), static_cast<int>(data.size())), 0);
    }
    mcrypt_generic_deinit(module);
    mcrypt_module_close(module);
    return data;
}

TEST(DataEncryptorTest, BlockSizeAndPaddingFollowThePlainTextLength) {
    struct Case {
        size_t plainLength;
        size_t blockLength;
    };
    const Case cases[] = {{0, 64}, {1, 96}, {31, 96}, {32, 96}, {33, 128}, {64, 128}, {1000, 1088}};
    std::mt19937 random(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plainLength);
        const Bytes plain = RandomBytes(random, c.plainLength);
        const Bytes block = DataEncryptor::Encrypt(plain, "quillfernbay");
        EXPECT_EQ(block.size(), c.blockLength);
        EXPECT_EQ(DataEncryptor::Decrypt(block, "quillfernbay"), ZeroPadded(plain));
    }
}

TEST(DataEncryptorTest, SameBytesEncryptDifferentlyAndDecryptAlike) {
    const Bytes plain(100, 0x41);
    const Bytes first = DataEncryptor::Encrypt(plain, "quillfernbay");
    const Bytes second = DataEncryptor::Encrypt(plain, "quillfernbay");
    EXPECT_NE(Bytes(first.begin(), first.begin() + 32), Bytes(second.begin(), second.begin() + 32));
    EXPECT_NE(Bytes(first.begin() + 32, first.begin() + 64),
              Bytes(second.begin() + 32, second.begin() + 64));
    EXPECT_NE(Bytes(first.begin() + 64, first.end()), Bytes(second.begin() + 64, second.end()));
    EXPECT_EQ(DataEncryptor::Decrypt(first, "quillfernbay"), ZeroPadded(plain));
    EXPECT_EQ(DataEncryptor::Decrypt(second, "quillfernbay"), ZeroPadded(plain));
}

TEST(DataEncryptorTest, BlocksDecipherWithTheReferenceKeyDerivationAndCipher) {
    std::mt19937 random(77);
    std::uniform_int_distribution<size_t> length(0, 700);
    // Pass phrases are UTF-8: the non-ASCII one checks the encoding of the password.
    const std::string phrases[] = {"quillfernbay", "abcdefghijkl", "Grüße, Ωμέγα"};
    for (int i = 0; i < 60; ++i) {
        const std::string& phrase = phrases[i % 3];
        const Bytes plain = RandomBytes(random, length(random));
        SCOPED_TRACE(std::to_string(plain.size()) + " bytes, " + phrase);
        EXPECT_EQ(DecryptWithReference(DataEncryptor::Encrypt(plain, phrase), phrase),
                  ZeroPadded(plain));
    }
}

TEST(DataEncryptorTest, AnotherPassPhraseGivesOtherBytesOfTheSameLength) {
    const Bytes plain(70, 0x33);
    const Bytes block = DataEncryptor::Encrypt(plain, "quillfernbay");
    const Bytes wrong = DataEncryptor::Decrypt(block, "quillfernbaz");
    EXPECT_EQ(wrong.size(), 96u);
    EXPECT_NE(wrong, ZeroPadded(plain));
}

TEST(DataEncryptorTest, BlocksThatCannotBeDecipheredThrow) {
    for (size_t size : {0u, 31u, 63u, 65u, 127u}) {
        const Bytes block(size, 1);
        EXPECT_THROW(DataEncryptor::Decrypt(block, "quillfernbay"), DataEncryptorError) << size;
    }
}

}  // namespace
