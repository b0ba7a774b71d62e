#include "save/SerializationExt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace game {
namespace {

std::vector<uint8_t> Encode(float value, float minValue, float maxValue) {
    platform::BinaryWriter writer;
    SerializationExt::WriteLowPrecisionFloat(writer, value, minValue, maxValue);
    return writer.TakeData();
}

TEST(SerializationExtTest, LowPrecisionFloatWritesItsPlaceInTheRangeLittleEndian) {
    struct Case {
        float value, minValue, maxValue;
        std::vector<uint8_t> bytes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, {0x00, 0x00}},
        {1.0f, 0.0f, 1.0f, {0xFF, 0xFF}},
        {0.5f, 0.0f, 1.0f, {0xFF, 0x7F}},      // 32767.5 cut to 32767
        {2.5f, 0.0f, 10.0f, {0xFF, 0x3F}},     // 16383.75 cut to 16383
        {-5.0f, -10.0f, 10.0f, {0xFF, 0x3F}},  // a quarter of the range
        {-3.0f, 0.0f, 10.0f, {0x00, 0x00}},    // below the range: its low end
        {42.0f, 0.0f, 10.0f, {0xFF, 0xFF}},    // above the range: its high end
        {inf, 0.0f, 10.0f, {0xFF, 0xFF}},
        {2.5f, 10.0f, 0.0f, {0xFF, 0xBF}},  // a range given high to low
        {nan, 0.0f, 10.0f, {0x00, 0x00}},
        {3.0f, 5.0f, 5.0f, {0x00, 0x00}},  // an empty range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.minValue << ".." << c.maxValue);
        EXPECT_EQ(Encode(c.value, c.minValue, c.maxValue), c.bytes);
    }
}

TEST(SerializationExtTest, LowPrecisionFloatReadsBackWithinOneStep) {
    const float minValue = -4.0f, maxValue = 12.0f;
    const float step = (maxValue - minValue) / 65535.0f;
    for (float value : {-4.0f, -1.25f, 0.0f, 3.3f, 7.77f, 11.999f, 12.0f}) {
        const std::vector<uint8_t> bytes = Encode(value, minValue, maxValue);
        platform::BinaryReader reader(bytes);
        const float read = SerializationExt::ReadLowPrecisionFloat(reader, minValue, maxValue);
        EXPECT_TRUE(reader.Ok());
        EXPECT_EQ(reader.Remaining(), 0u);
        // The fraction is cut, so the value read is never above the one written.
        EXPECT_LE(read, value + step * 0.01f) << value;
        EXPECT_GT(read, value - step * 1.01f) << value;
    }
}

TEST(SerializationExtTest, LowPrecisionFloatReadsTheEndsExactly) {
    const std::vector<uint8_t> bytes = {0x00, 0x00, 0xFF, 0xFF};
    platform::BinaryReader reader(bytes);
    EXPECT_EQ(SerializationExt::ReadLowPrecisionFloat(reader, -2.0f, 6.0f), -2.0f);
    EXPECT_EQ(SerializationExt::ReadLowPrecisionFloat(reader, -2.0f, 6.0f), 6.0f);
}

TEST(SerializationExtTest, LowPrecisionFloatFromATruncatedStreamFailsTheReader) {
    const std::vector<uint8_t> bytes = {0x12};
    platform::BinaryReader reader(bytes);
    EXPECT_EQ(SerializationExt::ReadLowPrecisionFloat(reader, 1.0f, 3.0f), 1.0f);
    EXPECT_FALSE(reader.Ok());
}

}  // namespace
}  // namespace game
