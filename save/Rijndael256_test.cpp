#include "save/Rijndael256.h"

#include <gtest/gtest.h>
#include <mcrypt.h>

#include <cstdint>
#include <random>
#include <vector>

using game::Rijndael256;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RandomBytes(std::mt19937& random, size_t count) {
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(byte(random));
    return bytes;
}

// libmcrypt's "rijndael-256" is the reference the cipher is checked against.
// Returns the data enciphered (or deciphered) in the given mode.
Bytes Mcrypt(const char* mode, bool encrypt, const Bytes& key, const Bytes& iv, Bytes data) {
    MCRYPT module = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                       const_cast<char*>(mode), nullptr);
    EXPECT_NE(module, nullptr);
    if (module == nullptr)
        return {};
    EXPECT_EQ(mcrypt_enc_get_block_size(module), 32);
    Bytes keyCopy = key;
    Bytes ivCopy = iv.empty() ? Bytes(32, 0) : iv;
    EXPECT_EQ(mcrypt_generic_init(module, keyCopy.data(), static_cast<int>(keyCopy.size()),
                                  ivCopy.data()),
              0);
    if (!data.empty()) {
        int result = encrypt ? mcrypt_generic(module, data.data(), static_cast<int>(data.size()))
                             : mdecrypt_generic(module, data.data(), static_cast<int>(data.size()));
        EXPECT_EQ(result, 0);
    }
    mcrypt_generic_deinit(module);
    mcrypt_module_close(module);
    return data;
}

Rijndael256 MakeCipher(const Bytes& key) {
    return Rijndael256(std::span<const uint8_t, 32>(key.data(), 32));
}

std::span<const uint8_t, 32> Block(const Bytes& bytes) {
    return std::span<const uint8_t, 32>(bytes.data(), 32);
}

TEST(Rijndael256Test, SingleBlocksMatchLibmcrypt) {
    std::mt19937 random(1234);
    std::vector<std::pair<Bytes, Bytes>> cases = {
        {Bytes(32, 0x00), Bytes(32, 0x00)},
        {Bytes(32, 0xff), Bytes(32, 0xff)},
        {Bytes(32, 0x00), Bytes(32, 0xff)},
    };
    for (int i = 0; i < 200; ++i)
        cases.emplace_back(RandomBytes(random, 32), RandomBytes(random, 32));

    for (const auto& [key, plain] : cases) {
        SCOPED_TRACE(::testing::PrintToString(key));
        const Rijndael256 cipher = MakeCipher(key);
        Bytes encrypted(32);
        cipher.EncryptBlock(Block(plain), std::span<uint8_t, 32>(encrypted.data(), 32));
        ASSERT_EQ(encrypted, Mcrypt("ecb", true, key, {}, plain));

        Bytes decrypted(32);
        cipher.DecryptBlock(Block(encrypted), std::span<uint8_t, 32>(decrypted.data(), 32));
        ASSERT_EQ(decrypted, plain);
    }
}

TEST(Rijndael256Test, ChainedBlocksMatchLibmcryptOnRandomKeysVectorsAndLengths) {
    std::mt19937 random(98765);
    std::uniform_int_distribution<int> blocks(0, 40);
    for (int i = 0; i < 400; ++i) {
        const Bytes key = RandomBytes(random, 32);
        const Bytes iv = RandomBytes(random, 32);
        const Bytes plain = RandomBytes(random, 32 * static_cast<size_t>(blocks(random)));
        SCOPED_TRACE("case " + std::to_string(i) + ", " + std::to_string(plain.size()) + " bytes");
        const Rijndael256 cipher = MakeCipher(key);

        Bytes encrypted = plain;
        ASSERT_TRUE(cipher.EncryptCbc(Block(iv), encrypted));
        ASSERT_EQ(encrypted, Mcrypt("cbc", true, key, iv, plain));

        // Each direction is checked on its own: ours reads the oracle's cipher
        // text, and the oracle reads ours.
        Bytes decrypted = Mcrypt("cbc", true, key, iv, plain);
        ASSERT_TRUE(cipher.DecryptCbc(Block(iv), decrypted));
        ASSERT_EQ(decrypted, plain);
        ASSERT_EQ(Mcrypt("cbc", false, key, iv, encrypted), plain);
    }
}

TEST(Rijndael256Test, ChainingRefusesDataThatIsNotWholeBlocks) {
    const Bytes key(32, 7);
    const Bytes iv(32, 9);
    const Rijndael256 cipher = MakeCipher(key);
    for (size_t size : {1u, 31u, 33u, 63u}) {
        Bytes data(size, 0x5a);
        EXPECT_FALSE(cipher.EncryptCbc(Block(iv), data)) << size;
        EXPECT_FALSE(cipher.DecryptCbc(Block(iv), data)) << size;
        EXPECT_EQ(data, Bytes(size, 0x5a)) << size;
    }
}

}  // namespace
