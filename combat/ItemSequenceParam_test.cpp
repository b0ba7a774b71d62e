// The item sequences' parameter record: comparison, reuse, text, its shared
// state-block field and the configured asset.
#include "combat/ItemSequenceParam.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/io/BinaryStream.h"
#include "platform/testing/EngineFixture.h"

using namespace game;

namespace {

// Starts from a default record and fills it through the two-argument OverrideParams, the same way
// a reused record is refilled, so the result has no stack.
std::shared_ptr<ItemSequenceParam> Record(SequenceTypes type, ItemIds id) {
    auto record = std::make_shared<ItemSequenceParam>();
    record->OverrideParams(type, id);
    return record;
}

// Each row differs from the machete record in one respect, so a failing row names the part of the
// comparison that changed.
TEST(ItemSequenceParamTest, ComparesSequenceTypeClassAndItemButNotTheStack) {
    const auto machete = Record(SequenceTypes::MeleeWeapon, ItemIds::MeleeSlashOnehandMachete);
    const auto otherStack = Record(SequenceTypes::MeleeWeapon, ItemIds::MeleeSlashOnehandMachete);
    otherStack->SetItemData(std::make_shared<InventoryItemData>());
    const SequenceParam plainRecord(SequenceTypes::MeleeWeapon);
    struct Case {
        const char* what;
        const SequenceParam* other;
        bool equal;
    };
    const auto bat = Record(SequenceTypes::MeleeWeapon, ItemIds::MeleeBluntTwohandBat);
    const auto ranged = Record(SequenceTypes::RangeWeapon, ItemIds::MeleeSlashOnehandMachete);
    // The table holds raw pointers, so the records above it have to stay alive in named variables
    // until the loop has run.
    const Case cases[] = {
        {"another stack of the same item", otherStack.get(), true},
        {"another item", bat.get(), false},
        {"another sequence type", ranged.get(), false},
        {"a record of another class with the same type", &plainRecord, false},
        {"no record", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(machete->IsEqualTo(c.other), c.equal) << c.what;
}

// Follows one record through a refill with a stack, a refill without one and a recycle, checking
// after each step what was kept.
TEST(ItemSequenceParamTest, RecycleDropsItemAndStackButKeepsTheSequenceType) {
    const auto record = Record(SequenceTypes::MeleeWeapon, ItemIds::MeleeSlashOnehandMachete);
    const auto stack = std::make_shared<InventoryItemData>();
    record->OverrideParams(SequenceTypes::MeleeWeapon, ItemIds::MeleeSlashOnehandMachete, stack);
    EXPECT_EQ(record->ItemData(), stack);
    record->OverrideParams(SequenceTypes::MeleeWeapon, ItemIds::MeleeBluntTwohandBat);
    EXPECT_EQ(record->ItemData(), stack) << "the two-argument form keeps the stack";

    // The flag is only handed on to the base class; the item and the stack are dropped for either
    // value.
    record->Recycle(false);
    EXPECT_EQ(record->SequenceType(), SequenceTypes::MeleeWeapon);
    EXPECT_EQ(record->GetItemId(), ItemIds::None);
    EXPECT_EQ(record->ItemData(), nullptr);
    // Once recycled, the record equals a new one of the same type with item None, so no trace of
    // the machete or the bat is left in the comparison.
    EXPECT_TRUE(record->IsEqualTo(Record(SequenceTypes::MeleeWeapon, ItemIds::None).get()));
}

TEST(ItemSequenceParamTest, ToStringNamesTheSequenceAndTheItem) {
    EXPECT_EQ(Record(SequenceTypes::MeleeWeapon, ItemIds::MeleeSlashOnehandMachete)->ToString(),
              "SequenceType: MeleeWeapon, ItemId: MeleeSlashOnehandMachete");
    // A default record has to print too: both enums give the name None rather than an empty text.
    EXPECT_EQ(ItemSequenceParam().ToString(), "SequenceType: None, ItemId: None");
}

TEST(ItemSequenceParamTest, ItemIdFieldIsLittleEndianAndReadsBackWithoutStack) {
    const auto record = Record(SequenceTypes::Attach, ItemIds::MeleeSlashOnehandMachete);
    // The stack is set to show that it leaves no bytes behind: the block below is still exactly
    // the four bytes of the id.
    record->SetItemData(std::make_shared<InventoryItemData>());
    platform::BinaryWriter writer;
    record->WriteItemId(writer);
    // The machete's number is 37, and with the lowest byte first an i32 of 37 is 37, 0, 0, 0. This
    // fixes the enum number as well as the byte order, so renumbering the item fails here.
    const std::vector<uint8_t> expected = {37, 0, 0, 0};
    EXPECT_EQ(writer.Data(), expected);

    platform::BinaryReader reader(writer.Data());
    const auto read = ItemSequenceParam::ReadItemId(reader, SequenceTypes::Attach);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(read->SequenceType(), SequenceTypes::Attach);
    EXPECT_EQ(read->GetItemId(), ItemIds::MeleeSlashOnehandMachete);
    EXPECT_EQ(read->ItemData(), nullptr);

    // Only two of the four bytes are offered. The returned record is ignored because the failure
    // is reported by the reader.
    platform::BinaryReader cut(std::span<const uint8_t>(writer.Data().data(), 2));
    ItemSequenceParam::ReadItemId(cut, SequenceTypes::Attach);
    EXPECT_FALSE(cut.Ok());
}

class ItemSequenceParamsSOTest : public platform::testkit::EngineTest {};

TEST_F(ItemSequenceParamsSOTest, ReadsTheConfiguredRecordAndRejectsUnknownItems) {
    // The asset is loaded below by its path under the definitions folder without the extension, so
    // this file answers to "sequences/Machete".
    WriteFile("definitions/sequences/Machete.json", R"({ "type": "ItemSequenceParamsSO",
        "m_serializableContent": { "m_sequenceType": "MeleeWeapon",
                                   "m_itemId": "MeleeSlashOnehandMachete" },
        "m_canBeCancelled": true })");
    // The sequence type may be left out, so the unknown item name is what has to make this asset
    // fail.
    WriteFile("definitions/sequences/Broken.json", R"({ "type": "ItemSequenceParamsSO",
        "m_serializableContent": { "m_itemId": "NoSuchItem" } })");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");

    const auto* asset = platform::AssetDatabase::Load<ItemSequenceParamsSO>("sequences/Machete");
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(asset->CanBeCancelled());
    EXPECT_EQ(asset->Content().SequenceType(), SequenceTypes::MeleeWeapon);
    EXPECT_EQ(asset->Content().GetItemId(), ItemIds::MeleeSlashOnehandMachete);

    // An unknown item name must fail the whole load with a null asset and a recorded error, not
    // give a record with item None.
    platform::ContentErrors errors;
    EXPECT_EQ(platform::AssetDatabase::Load<ItemSequenceParamsSO>("sequences/Broken", &errors),
              nullptr);
    EXPECT_FALSE(errors.Empty());
}

}  // namespace
