/*
 * Checks the Crypto functions and HmacSha256Key against published test vectors, against one
 * another and by round trips. Expected values are mostly written as lower-case hex, so ToHex sits
 * on the path of those comparisons and FromHex supplies many of the inputs: a fault in either
 * would show across several tests at once. Failure cases with an output parameter first fill it
 * with a known value, so that an output left alone can be told from one that was cleared or
 * overwritten.
 */
#include "platform/codec/Crypto.h"

#include <gtest/gtest.h>

#include "platform/log/Debug.h"

using namespace platform;

namespace {

// A malformed literal fails the calling test but does not stop it. FromHex leaves its output alone
// on failure, so the caller then goes on with an empty vector.
std::vector<uint8_t> Hex(std::string_view text) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Crypto::FromHex(text, bytes)) << text;
    return bytes;
}

TEST(CryptoTest, Sha256MatchesPublishedDigests) {
    EXPECT_EQ(Crypto::ToHex(Crypto::Sha256(Crypto::Bytes("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // An empty span has a null data pointer, so this also covers hashing with no buffer at all.
    EXPECT_EQ(Crypto::ToHex(Crypto::Sha256({})),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// HMAC treats a key by its size against the 64-byte block of SHA-256: the 4-byte key is filled up
// with zeros, while the 131-byte one is replaced by its 32-byte hash.
TEST(CryptoTest, HmacSha256MatchesRfc4231) {
    // Case 2: a key shorter than the block.
    EXPECT_EQ(Crypto::ToHex(Crypto::HmacSha256(Crypto::Bytes("Jefe"),
                                               Crypto::Bytes("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // Case 6: a key longer than the block is hashed first.
    const std::vector<uint8_t> longKey(131, 0xaa);
    EXPECT_EQ(
        Crypto::ToHex(Crypto::HmacSha256(
            longKey, Crypto::Bytes("Test Using Larger Than Block-Size Key - Hash Key First"))),
        "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

// A prepared key gives what the one-shot call gives, for every key length
// (empty, within a block, longer than one) and on every call, not only the
// first: each Mac starts again from the keyed state.
TEST(CryptoTest, HmacSha256KeyMatchesTheOneShotCallOnEveryUse) {
    const std::vector<uint8_t> longKey(131, 0xaa);
    const std::vector<uint8_t> keys[] = {{}, Hex("4a656665"), longKey};
    const std::string_view messages[] = {"", "what do ya want for nothing?",
                                         "Test Using Larger Than Block-Size Key - Hash Key First"};
    for (const std::vector<uint8_t>& key : keys) {
        const HmacSha256Key prepared(key);
        // The second round starts with the empty message right after the longest one, so bytes
        // left over from an earlier call would change its result.
        for (int round = 0; round < 2; ++round) {
            for (std::string_view message : messages) {
                Crypto::Sha256Hash mac{};
                ASSERT_TRUE(prepared.Mac(Crypto::Bytes(message), mac));
                EXPECT_EQ(Crypto::ToHex(mac),
                          Crypto::ToHex(Crypto::HmacSha256(key, Crypto::Bytes(message))))
                    << "key of " << key.size() << " bytes, message \"" << message << "\"";
            }
        }
    }
    // RFC 4231 case 2 itself, and the empty key over the empty message.
    Crypto::Sha256Hash mac{};
    // The key object is a temporary that lives to the end of this statement, long enough for Mac
    // to write the result into mac.
    ASSERT_TRUE(
        HmacSha256Key(Hex("4a656665")).Mac(Crypto::Bytes("what do ya want for nothing?"), mac));
    EXPECT_EQ(Crypto::ToHex(mac),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // Neither an empty key nor an empty message counts as a failure: Mac still has to return true
    // with a full 32-byte result.
    ASSERT_TRUE(HmacSha256Key({}).Mac({}, mac));
    EXPECT_EQ(Crypto::ToHex(mac),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

// A moved-from key must fail just as one whose setup failed, with false, a logged error and the
// output untouched, and must not produce a value under some other key.
TEST(CryptoTest, HmacSha256KeyMovedFromRefusesToSign) {
    HmacSha256Key first(Crypto::Bytes("key"));
    HmacSha256Key second = std::move(first);
    Crypto::Sha256Hash mac{};
    // The fill is not zero, so that a failing call which cleared the output would be noticed.
    mac.fill(7);
    const Crypto::Sha256Hash untouched = mac;
    EXPECT_TRUE(second.Mac(Crypto::Bytes("data"), mac));
    // The successful call above has overwritten mac, so the pattern is put back before the failing
    // one.
    mac = untouched;
    LogCapture log;
    // NOLINTNEXTLINE(bugprone-use-after-move): what a moved-from key does is the point.
    EXPECT_FALSE(first.Mac(Crypto::Bytes("data"), mac));
    EXPECT_EQ(mac, untouched);
    EXPECT_TRUE(log.Contains(LogType::Error, "HMAC-SHA-256 failed"));
}

// PBKDF2 joins blocks of the digest's size, 20 bytes for SHA-1 and 32 for SHA-256. The 25-byte and
// 64-byte cases therefore need two blocks, and the 16-byte case cuts one short.
TEST(CryptoTest, Pbkdf2MatchesPublishedVectors) {
    struct Case {
        // A string_view made from a bare literal ends at its first zero byte, which is why the
        // case with zeros inside its password and salt gives the lengths 9 and 5 itself.
        std::string_view password, salt;
        int iterations;
        size_t length;
        Digest digest;
        std::string_view expected;
    } cases[] = {
        // RFC 6070
        {"password", "salt", 1, 20, Digest::Sha1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, Digest::Sha1, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, Digest::Sha1, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25, Digest::Sha1,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string_view("pass\0word", 9), std::string_view("sa\0lt", 5), 4096, 16, Digest::Sha1,
         "56fa6aa75548099dcc37d7f03425e0c3"},
        // RFC 7914, section 11
        {"passwd", "salt", 1, 64, Digest::Sha256,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crypto::ToHex(Crypto::Pbkdf2(Crypto::Bytes(c.password), Crypto::Bytes(c.salt),
                                               c.iterations, c.length, c.digest)),
                  c.expected)
            << c.password << " " << c.iterations;
    }
    // There is no bool to return here, so refusing zero iterations shows only as an empty vector.
    EXPECT_TRUE(Crypto::Pbkdf2(Crypto::Bytes("p"), Crypto::Bytes("s"), 0, 16).empty());
}

TEST(CryptoTest, AesMatchesFips197AndSp80038a) {
    const std::vector<uint8_t> key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::vector<uint8_t> iv = Hex("000102030405060708090a0b0c0d0e0f");
    const std::vector<uint8_t> plain =
        Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
            "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::vector<uint8_t> fipsPlain = Hex("00112233445566778899aabbccddeeff");

    struct Case {
        const char* name;
        CipherMode mode;
        std::vector<uint8_t> key, iv, plain;
        std::string_view cipher;
    } cases[] = {
        {"SP 800-38A F.2.1 CBC-AES128", CipherMode::Cbc, key, iv, plain,
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        {"SP 800-38A F.1.1 ECB-AES128",
         CipherMode::Ecb,
         key,
         {},
         plain,
         "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
         "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
        {"FIPS-197 C.1 AES-128",
         CipherMode::Ecb,
         Hex("000102030405060708090a0b0c0d0e0f"),
         {},
         fipsPlain,
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"FIPS-197 C.2 AES-192",
         CipherMode::Ecb,
         Hex("000102030405060708090a0b0c0d0e0f1011121314151617"),
         {},
         fipsPlain,
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"FIPS-197 C.3 AES-256",
         CipherMode::Ecb,
         Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"),
         {},
         fipsPlain,
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> cipher, back;
        // Padding is off because the published ciphertexts cover just the plaintext blocks. With
        // Pkcs7 the 64-byte plaintext would give 80 bytes and the 16-byte one 32, and the
        // comparison would fail.
        ASSERT_TRUE(Crypto::AesEncrypt(c.mode, c.key, c.iv, c.plain, AesPadding::None, cipher))
            << c.name;
        EXPECT_EQ(Crypto::ToHex(cipher), c.cipher) << c.name;
        ASSERT_TRUE(Crypto::AesDecrypt(c.mode, c.key, c.iv, cipher, AesPadding::None, back))
            << c.name;
        EXPECT_EQ(back, c.plain) << c.name;
    }
}

TEST(CryptoTest, Pkcs7PaddingRoundTripsEveryLength) {
    const std::vector<uint8_t> key(32, 7), iv(16, 9);
    // The lengths lie on both sides of the 16-byte block edge, with the empty text and a longer
    // one of several blocks.
    for (size_t length : {0u, 1u, 15u, 16u, 17u, 100u}) {
        const std::vector<uint8_t> plain(length, 0x5a);
        std::vector<uint8_t> cipher, back;
        ASSERT_TRUE(Crypto::AesEncrypt(CipherMode::Cbc, key, iv, plain, AesPadding::Pkcs7, cipher));
        // PKCS#7 adds from 1 to 16 bytes, so a text of whole blocks still gains one block: length
        // 15 gives (15 / 16 + 1) * 16 = 16, length 16 gives 32 and length 0 gives 16.
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16);
        ASSERT_TRUE(Crypto::AesDecrypt(CipherMode::Cbc, key, iv, cipher, AesPadding::Pkcs7, back));
        EXPECT_EQ(back, plain);
    }
}

TEST(CryptoTest, AesFailsCleanlyOnBadInput) {
    const std::vector<uint8_t> key(16, 1), iv(16, 2), block(16, 0), odd(20, 0);
    // Encrypted without padding, this block's last byte decrypts to 0: no valid padding.
    std::vector<uint8_t> unpadded;
    // The wrong-padding case must decrypt with this same key and iv. Under another key the last
    // byte would be unpredictable and could by chance look like valid padding.
    ASSERT_TRUE(Crypto::AesEncrypt(CipherMode::Cbc, key, iv, block, AesPadding::None, unpadded));

    struct Case {
        const char* name;
        bool encrypt;
        std::vector<uint8_t> key, iv, data;
        AesPadding padding;
    } cases[] = {
        {"key of 15 bytes", true, std::vector<uint8_t>(15, 1), iv, block, AesPadding::Pkcs7},
        {"empty key", false, {}, iv, block, AesPadding::Pkcs7},
        {"cbc iv of 8 bytes", true, key, std::vector<uint8_t>(8, 2), block, AesPadding::Pkcs7},
        {"partial block without padding", true, key, iv, odd, AesPadding::None},
        {"wrong padding", false, key, iv, unpadded, AesPadding::Pkcs7},
        {"ciphertext not whole blocks", false, key, iv, odd, AesPadding::Pkcs7},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out{42};
        const bool ok =
            c.encrypt ? Crypto::AesEncrypt(CipherMode::Cbc, c.key, c.iv, c.data, c.padding, out)
                      : Crypto::AesDecrypt(CipherMode::Cbc, c.key, c.iv, c.data, c.padding, out);
        EXPECT_FALSE(ok) << c.name;
        // This matters most for wrong padding, where the block has already been decrypted by the
        // time the padding is judged: the plaintext must not reach out before that.
        EXPECT_EQ(out, std::vector<uint8_t>{42}) << c.name;
    }
    // A failure leaves nothing behind that breaks the next operation.
    std::vector<uint8_t> cipher;
    EXPECT_TRUE(Crypto::AesEncrypt(CipherMode::Cbc, key, iv, block, AesPadding::Pkcs7, cipher));
}

TEST(CryptoTest, HexRoundTripsAndRejectsMalformedText) {
    std::vector<uint8_t> bytes;
    // The letters differ in case within a single byte, and ToHex below has to bring them back in
    // lower case.
    ASSERT_TRUE(Crypto::FromHex("00fF7a", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x00, 0xff, 0x7a}));
    EXPECT_EQ(Crypto::ToHex(bytes), "00ff7a");
    // "0" and " 00" have an odd length, while "0g" and "zz" have an even one and fail on a
    // character, "0g" only at its second digit.
    for (const char* bad : {"0", "0g", "zz", " 00"}) {
        std::vector<uint8_t> out{1};
        EXPECT_FALSE(Crypto::FromHex(bad, out)) << bad;
        EXPECT_EQ(out, std::vector<uint8_t>{1});
    }
}

TEST(CryptoTest, SecureRandomBytesAreFreshEachCall) {
    const std::vector<uint8_t> a = Crypto::SecureRandomBytes(32);
    const std::vector<uint8_t> b = Crypto::SecureRandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two draws of 32 random bytes are equal with a chance of 1 in 2^256, so this does not fail at
    // random.
    EXPECT_NE(a, b);
    // For a count of zero the empty result is the right answer, so its size alone does not tell
    // success from failure.
    EXPECT_TRUE(Crypto::SecureRandomBytes(0).empty());
}

}  // namespace
