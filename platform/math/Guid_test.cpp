#include "platform/math/Guid.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>
#include <vector>

#include "platform/math/Random.h"

using namespace platform;

namespace {

constexpr const char* kText = "00112233-4455-6677-8899-aabbccddeeff";

Guid Parse(std::string_view text) {
    Guid g;
    EXPECT_TRUE(Guid::TryParse(text, g)) << text;
    return g;
}

}  // namespace

TEST(GuidTest, TextFormsRoundTripInEitherCase) {
    const Guid g = Parse(kText);
    EXPECT_EQ(g.ToString(), kText);
    EXPECT_EQ(g.ToString("D"), kText);
    EXPECT_EQ(g.ToString("N"), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(Parse("00112233445566778899AABBCCDDEEFF"), g);
    EXPECT_EQ(Parse("00112233-4455-6677-8899-AABBCCDDEEFF"), g);
    EXPECT_EQ(Parse(g.ToString("N")), g);
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(Guid(), Guid::Empty());
}

TEST(GuidTest, MalformedTextIsRejectedAndYieldsEmpty) {
    const char* bad[] = {
        "",
        "00112233-4455-6677-8899-aabbccddeef",    // short
        "00112233-4455-6677-8899-aabbccddeeff0",  // long
        "001122334-455-6677-8899-aabbccddeeff",   // hyphen misplaced
        "00112233-4455-6677-8899-aabbccddeegf",   // not hex
        "{00112233-4455-6677-8899-aabbccddeeff}",
        "00112233_4455_6677_8899_aabbccddeeff",
        " 00112233445566778899aabbccddeeff",
        "0011223344556677-8899aabbccddeeff",
    };
    for (const char* text : bad) {
        Guid g = Parse(kText);
        EXPECT_FALSE(Guid::TryParse(text, g)) << text;
        EXPECT_EQ(g, Guid::Empty()) << text;
    }
}

TEST(GuidTest, ByteArrayUsesTheDotNetOrder) {
    const Guid g = Parse(kText);
    const Guid::Bytes expected = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                  0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(g.ToByteArray(), expected);
    EXPECT_EQ(Guid(expected), g);
    EXPECT_EQ(Guid(expected).ToString(), kText);
}

TEST(GuidTest, NewGuidIsVersionFourAndIgnoresTheGameStream) {
    std::set<Guid> seen;
    for (int i = 0; i < 100; ++i) {
        // Reseeding the game's stream must not repeat identifiers.
        Random::ScopedSeed seed(1);
        const Guid g = Guid::NewGuid();
        const std::string text = g.ToString();
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        EXPECT_TRUE(seen.insert(g).second) << text;
    }
}

TEST(GuidTest, FromTheGameStreamASeedMakesTheSameVersionFourValuesAgain) {
    const auto made = [](int seed) {
        Random::ScopedSeed scoped(seed);
        return std::vector<Guid>{Guid::NewGuid(), Guid::NewGuid()};
    };
    ASSERT_EQ(Guid::source(), Guid::Source::Entropy);
    Guid::SetSource(Guid::Source::GameStream);
    const std::vector<Guid> first = made(3);
    const std::vector<Guid> again = made(3);
    const std::vector<Guid> other = made(4);
    Guid::SetSource(Guid::Source::Entropy);

    EXPECT_EQ(again, first);
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(other, first);
    for (const Guid& g : first) {
        const std::string text = g.ToString();
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
    }
    // Back on entropy, the seed no longer matters.
    EXPECT_NE(made(3), first);
}

TEST(GuidTest, OrderingFollowsTheTextAndHashingFindsEqualValues) {
    const Guid a = Parse("00000000-0000-0000-0000-0000000000ff");
    const Guid b = Parse("00000000-0000-0000-0000-000000000100");
    const Guid c = Parse("01000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b < c);
    EXPECT_FALSE(c < a);
    EXPECT_FALSE(a < a);
    std::unordered_set<Guid> set = {a, b, c};
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(set.count(Parse("00000000000000000000000000000100")), 1u);
    EXPECT_NE(std::hash<Guid>{}(a), std::hash<Guid>{}(b));
}
