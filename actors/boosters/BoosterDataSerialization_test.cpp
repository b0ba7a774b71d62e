#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "actors/boosters/BoosterData.h"
#include "platform/io/BinaryStream.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

void AppendSingle(Bytes& bytes, float value) {
    uint8_t raw[4];
    std::memcpy(raw, &value, 4);  // the tests run little-endian
    bytes.insert(bytes.end(), raw, raw + 4);
}

TEST(BoosterDataSerializationTest, WritesTheClockOfEachKindAndReadsItBack) {
    struct Case {
        const char* json;
        Bytes clock;
    };
    Bytes remaining;
    AppendSingle(remaining, 12.5f);
    const Case cases[] = {
        {R"({"m_boosterType": "Speed", "m_totalBoosterValue": 4.5, "m_effectDuration": 60,
             "m_runInBackground": true, "m_endDate": 72623859790382856})",
         {0x01, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {R"({"m_boosterType": "Speed", "m_totalBoosterValue": 4.5, "m_effectDuration": 60,
             "m_runInBackground": false, "m_remainingTime": 12.5})",
         Bytes{0x00}},
    };
    for (size_t i = 0; i < 2; ++i) {
        BoosterData booster;
        ASSERT_TRUE(booster.FromJson(cases[i].json));
        Bytes expected = {0x01};
        AppendSingle(expected, 4.5f);
        AppendSingle(expected, 60.0f);
        expected.insert(expected.end(), cases[i].clock.begin(), cases[i].clock.end());
        if (i == 1)
            expected.insert(expected.end(), remaining.begin(), remaining.end());

        platform::BinaryWriter writer;
        booster.Serialize(writer);
        const Bytes bytes = writer.TakeData();
        EXPECT_EQ(bytes, expected) << i;

        platform::BinaryReader reader(bytes);
        BoosterData read;
        read.Deserialize(reader, 15, 15);
        ASSERT_TRUE(reader.Ok());
        EXPECT_EQ(reader.Position(), bytes.size());
        EXPECT_EQ(read.ToJson(), booster.ToJson()) << i;
        EXPECT_EQ(read.BoosterLogic(), nullptr) << "no item database, no definition";
    }
}

}  // namespace
}  // namespace game
