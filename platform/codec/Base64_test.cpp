#include "platform/codec/Base64.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Base64Test, EncodesAndDecodesTheRfc4648Vectors) {
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        std::string decoded = "junk";
        EXPECT_TRUE(Base64::Decode(encoded, decoded)) << encoded;
        EXPECT_EQ(decoded, plain);
    }
}

TEST(Base64Test, RoundTripsEveryByteValueAtEveryTailLength) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<uint8_t>(255 - i));
    for (size_t length : {254u, 255u, 256u}) {
        std::span<const uint8_t> data(bytes.data(), length);
        const std::string text = Base64::Encode(data);
        EXPECT_EQ(text.size() % 4, 0u);
        std::vector<uint8_t> decoded;
        ASSERT_TRUE(Base64::Decode(text, decoded));
        EXPECT_EQ(decoded, std::vector<uint8_t>(data.begin(), data.end()));
    }
    EXPECT_EQ(Base64::Encode(std::vector<uint8_t>{0xfb, 0xff}), "+/8=");
}

TEST(Base64Test, DecodeRejectsBadCharactersAndPadding) {
    const char* bad[] = {
        "Zg",        // not a multiple of four
        "Zg=",       // padding cut short
        "Z===",      // too much padding
        "====",      // nothing but padding
        "Zg==Zm8=",  // padding before the end
        "Zm=v",      // padding inside a group
        "Zh==",      // unused bits set: not a canonical encoding
        "Zm9=",      // the same with one padding character
        "Zm9v!A==",  // outside the alphabet
        "Zm9v\nYg==", "Zm 9",
        "Zm9-",  // the URL-safe alphabet is not the standard one
    };
    for (const char* text : bad) {
        std::vector<uint8_t> out{42};
        EXPECT_FALSE(Base64::Decode(text, out)) << text;
        EXPECT_EQ(out, std::vector<uint8_t>{42}) << text;
    }
    std::string nul("Zg=\0", 4);
    std::string out;
    EXPECT_FALSE(Base64::Decode(nul, out));
}

}  // namespace
