// Binary helpers shared by the save records and the realtime state blocks:
// compact encodings that several record writers use.
#pragma once

#include "platform/io/BinaryStream.h"

namespace game {

class SerializationExt {
public:
    // Limits `value` to the range and writes its place in it as an unsigned
    // 16-bit little-endian integer, 0 at `minValue` and 65535 at `maxValue`
    // (fraction cut). A range may be given high to low; an empty range, or a
    // value that is not a number, writes 0.
    static void WriteLowPrecisionFloat(platform::BinaryWriter& writer, float value, float minValue,
                                       float maxValue);
    // minValue + (maxValue - minValue) * n / 65535 for the integer n read; a
    // failed read gives minValue and leaves the reader failed.
    static float ReadLowPrecisionFloat(platform::BinaryReader& reader, float minValue,
                                       float maxValue);
};

}  // namespace game
