#include "core/pools/CustomLevelPoolCreation.h"

#include <gtest/gtest.h>

#include <string>

#include "core/pools/PoolTestTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"

namespace game {
namespace {

using pools_test::PoolFixture;

class CustomLevelPoolCreationTest : public PoolFixture {
protected:
    void WriteSpawnItem(const char* name, const char* id, const char* itemTemplate, int size) {
        WriteFile(
            std::string("definitions/items/") + name + ".json",
            std::string(R"({"type": "SpawnItemSO", "m_category": "CommonZombies", "m_id": ")") +
                id + R"(", "m_itemTemplate": ")" + itemTemplate + R"(", "m_defaultPoolSize": )" +
                std::to_string(size) + "}");
    }
};

TEST_F(CustomLevelPoolCreationTest, StartMakesOneLevelPoolPerTemplateForDefinitionsWithASize) {
    WriteSpawnItem("Zombie", "ZombieMale0", "templates/Zombie", 3);
    WriteSpawnItem("ZombieTwin", "ZombieMale1", "templates/Zombie", 5);
    WriteSpawnItem("Crow", "ZombieFemale0", "templates/Crow", 0);
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    WriteFile("templates/Level.json", R"({"name": "Level", "components": [
        {"type": "CustomLevelPoolCreation",
         "m_itemsToCreatePool": ["items/Zombie", "items/ZombieTwin", "items/Crow"]}]})");

    platform::LogCapture log;
    platform::GameObject* level = platform::Instantiate("Level");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetComponent<CustomLevelPoolCreation>()->ItemsToCreatePool().size(), 3u);
    Frames(1);

    const Pool* zombies = manager->GetPool("templates/Zombie");
    ASSERT_NE(zombies, nullptr);
    EXPECT_EQ(zombies->PoolSize(), 3) << "the first definition of the template made the pool";
    EXPECT_FALSE(zombies->IsDefault());
    EXPECT_EQ(manager->GetPool("templates/Crow"), nullptr);
    EXPECT_FALSE(log.Contains("A pool already exist"));
}

TEST_F(CustomLevelPoolCreationTest, UnknownDefinitionKeyIsAnErrorOfTheField) {
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    WriteFile("templates/Level.json", R"({"name": "Level", "components": [
        {"type": "CustomLevelPoolCreation", "m_itemsToCreatePool": ["items/Nothing"]}]})");
    platform::LogCapture log;
    platform::Instantiate("Level");
    EXPECT_TRUE(log.Contains("m_itemsToCreatePool"));
}

}  // namespace
}  // namespace game
