#include "core/data/EncryptionUtility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codec/Base64.h"
#include "platform/codec/Crypto.h"

using namespace game;

namespace {

// Pins the shipped pass phrase, whatever the build set, and restores the
// build's phrase afterwards.
class EncryptionUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = EncryptionUtility::EncryptionKey();
        EncryptionUtility::SetEncryptionKey("moldwick");
    }
    void TearDown() override { EncryptionUtility::SetEncryptionKey(m_saved); }

private:
    std::string m_saved;
};

// Cipher texts made with the openssl command line
// (enc -aes-256-cbc -K <sha256 of the phrase> -iv 0 -base64 -A), so the
// format is checked against an outside implementation.
struct Golden {
    const char* plain;
    const char* cipher;
};
const Golden GOLDEN[] = {
    {"", "J2iymvN6QQStUUyViAt6WA=="},
    {"fifteen bytes!!", "0nkzfR2xXShlsP+Qa1wqyA=="},
    {"sixteen bytes!!!", "CAJoNVRBQkqqib5FurYydl+7NJqg9FYWUXD5J8Ql8C8="},
    {"{\"chests\":[{\"id\":7,\"name\":\"Gr\xc3\xb6\xc3\x9f"
     "e \xe2\x9c\x93\"}]}",
     "gEa6kP5PK+EyJY+03L6qyitvvzKlpUkpriyzg8TQSAAwHo4OfRenXAh5YAVBFoUU"},
};

}  // namespace

TEST_F(EncryptionUtilityTest, KeyIsTheSha256OfThePassPhrase) {
    EXPECT_EQ(platform::Crypto::ToHex(EncryptionUtility::GetKey()),
              "81260762fcc56710144a7d54ad4cdab34e0150cad2422a9227bc0daf3d89b6ab");
}

TEST_F(EncryptionUtilityTest, CipherTextsMatchTheFileFormatBothWays) {
    for (const auto& g : GOLDEN) {
        EXPECT_EQ(EncryptionUtility::Encrypt(g.plain), g.cipher) << g.plain;
        EXPECT_EQ(EncryptionUtility::Decrypt(g.cipher), g.plain) << g.plain;
    }
}

TEST_F(EncryptionUtilityTest, AnotherPassPhraseSettingGivesItsOwnKey) {
    EncryptionUtility::SetEncryptionKey("otherkey");
    EXPECT_EQ(EncryptionUtility::Encrypt("hello"), "8xdmHExCqEOlM70deNrTaQ==");
    EXPECT_EQ(EncryptionUtility::Decrypt("8xdmHExCqEOlM70deNrTaQ=="), "hello");
}

TEST_F(EncryptionUtilityTest, EveryLengthRoundTripsAndPadsToWholeBlocks) {
    std::string text;
    for (int n = 0; n <= 48; ++n) {
        const std::string cipher = EncryptionUtility::Encrypt(text);
        const size_t blocks = text.size() / 16 + 1;
        EXPECT_EQ(cipher.size(), (blocks * 16 + 2) / 3 * 4) << n;
        EXPECT_EQ(EncryptionUtility::Encrypt(text), cipher) << "the vector is fixed";
        EXPECT_EQ(EncryptionUtility::Decrypt(cipher), text) << n;
        // A zero byte and bytes outside ASCII are as good as any other.
        text.push_back(n % 3 == 0 ? '\0' : static_cast<char>(0x80 + n));
    }
}

TEST_F(EncryptionUtilityTest, CorruptCipherTextsThrowACatchableError) {
    const std::string twoBlocks = GOLDEN[2].cipher;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::Base64::Decode(twoBlocks, bytes));
    auto encode = [](std::vector<uint8_t> b) { return platform::Base64::Encode(b); };
    std::vector<uint8_t> tampered = bytes;
    tampered.back() ^= 0x01;
    std::vector<uint8_t> firstBlock(bytes.begin(), bytes.begin() + 16);

    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"not Base64 at all!", "Base64"},
        {twoBlocks + "\n", "Base64"},
        {twoBlocks.substr(0, twoBlocks.size() - 1), "Base64"},
        {"", "16-byte blocks"},
        {encode(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), "16-byte blocks"},
        {encode(tampered), "padding"},
        {encode(firstBlock), "padding"},
    };
    for (const auto& c : cases) {
        try {
            const std::string plain = EncryptionUtility::Decrypt(c.text);
            ADD_FAILURE() << "deciphered '" << c.text << "' to '" << plain << "'";
        } catch (const std::exception& e) {
            EXPECT_NE(dynamic_cast<const EncryptionError*>(&e), nullptr) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.text << ": " << e.what();
        }
    }
}

TEST_F(EncryptionUtilityTest, AnotherPassPhraseNeverReadsTheText) {
    const char* phrases[] = {"moldwicK", "moldwick ", "", "Moldwick", "another phrase"};
    for (const auto& g : GOLDEN) {
        for (const char* phrase : phrases) {
            EncryptionUtility::SetEncryptionKey(phrase);
            try {
                EXPECT_NE(EncryptionUtility::Decrypt(g.cipher), g.plain) << phrase;
            } catch (const EncryptionError&) {
                // The usual outcome: the padding does not check out.
            }
        }
    }
}
