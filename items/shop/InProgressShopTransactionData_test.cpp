/*
 * Pins the byte layout that Serialize writes for a shop transaction record, by encoding one
 * default record and one filled record through the same helper and comparing whole buffers.
 */
#include "items/shop/InProgressShopTransactionData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/io/BinaryStream.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const InProgressShopTransactionData& record) {
    platform::BinaryWriter writer;
    record.Serialize(writer);
    return writer.TakeData();
}

TEST(InProgressShopTransactionDataTest, AnEmptyRecordWritesSixEmptyFieldsAndZeroTicks) {
    const Bytes bytes = Encode(InProgressShopTransactionData());
    // Four empty texts of one length byte each, two Int32 zeros, Int64 zero ticks.
    EXPECT_EQ(bytes, Bytes(1 + 4 + 4 + 1 + 1 + 1 + 8, 0x00));
}

TEST(InProgressShopTransactionDataTest, AFullRecordWritesItsFieldsInOrder) {
    InProgressShopTransactionData record("ab", ShopContentType::WalkieR3, "T", "B",
                                         platform::DateTime(0x0102030405060708), "p");
    record.SetState(TransactionValidationState::InProgress);
    const Bytes bytes = Encode(record);
    // "p" is the last constructor argument but is written before the ticks. Integers are
    // little-endian, so ticks 0x0102030405060708 start with 0x08, and each text is preceded by its
    // length, as in 0x02 for "ab".
    EXPECT_EQ(bytes,
              Bytes({0x02, 'a', 'b',  0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 'T',
                     0x01, 'B', 0x01, 'p',  0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
}

}  // namespace
}  // namespace game
