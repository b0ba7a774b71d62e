// The shipped item definitions: every one loads, and every ItemIds value has
// exactly one definition, under its own name.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace game;

namespace {

class ShippedItemsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::AssetDatabase::SetDefinitionsFolder(std::string(SURVIVOR_ASSETS_DIR) +
                                                      "/definitions");
    }
    void TearDown() override {
        platform::AssetDatabase::Reset();
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(ShippedItemsTest, EveryItemIdHasExactlyOneDefinitionNamedAfterIt) {
    std::array<int, ITEM_IDS_COUNT> definitions{};
    std::vector<const GameItemSO*> items;
    for (const std::string& key : platform::AssetDatabase::Keys("items")) {
        platform::ContentErrors errors;
        const GameItemSO* item = platform::AssetDatabase::Load<GameItemSO>(key, &errors);
        ASSERT_NE(item, nullptr) << key << ": " << errors.ToString();
        EXPECT_EQ(item->name(), ToString(item->Id())) << key;
        ++definitions[static_cast<size_t>(item->Id())];
        items.push_back(item);
    }
    for (int id = 0; id < ITEM_IDS_COUNT; ++id)
        EXPECT_EQ(definitions[static_cast<size_t>(id)], 1) << ToString(static_cast<ItemIds>(id));

    ItemDatabase* database = platform::GameObject::Create()->AddComponent<ItemDatabase>();
    database->SetItems(items);
    database->Init();
    for (int id = 0; id < ITEM_IDS_COUNT; ++id)
        EXPECT_NE(database->GetItem(id), nullptr) << id;
}

// Only the kinds this library reads: other subsystems' definitions need their
// own types registered, and the app's content test loads everything.
TEST_F(ShippedItemsTest, EveryDefinitionLoadsWithoutError) {
    for (const char* kind : {"items", "loot", "recipes", "shop", "curves"}) {
        for (const std::string& key : platform::AssetDatabase::Keys(kind)) {
            platform::ContentErrors errors;
            EXPECT_NE(platform::AssetDatabase::LoadAny(key, &errors), nullptr)
                << key << ": " << errors.ToString();
            EXPECT_TRUE(errors.Empty()) << key << ": " << errors.ToString();
        }
    }
}
