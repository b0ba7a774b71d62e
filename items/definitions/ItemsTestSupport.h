// Test doubles for the item definition tests: a definition whose fields a
// test sets directly, and a fixture with a temporary definitions folder.
#pragma once

#include <string>
#include <string_view>

#include "items/definitions/GameItemSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/testing/EngineFixture.h"

namespace game::testing {

class TestItemSO : public GameItemSO {
public:
    struct Fields {
        ItemIds id = ItemIds::None;
        ItemCategories category = ItemCategories::Resources;
        game::Rarity rarity = game::Rarity::R1;
        int lootLevel = 0;
        float dropWeight = 1.0f;
        std::string tag = {};
        bool onlyLootable = false;
    };
    explicit TestItemSO(const Fields& fields) {
        m_id = fields.id;
        m_category = fields.category;
        m_rarity = fields.rarity;
        m_lootLevel = fields.lootLevel;
        m_dropWeight = fields.dropWeight;
        m_tag = fields.tag;
        m_onlyLootable = fields.onlyLootable;
    }
};

// Definitions read from "<root>/definitions", written by the test.
class DefinitionsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    }
    // Writes "definitions/items/<id>.json" holding one asset.
    void WriteItem(std::string_view id, std::string_view json) {
        WriteFile("definitions/items/" + std::string(id) + ".json", json);
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    }
};

}  // namespace game::testing
