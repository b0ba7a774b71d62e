#include <gtest/gtest.h>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/world/TerrainManager.h"
#include "presentation/world/TerrainSkinSO.h"
#include "presentation/world/TerrainSkinSetter.h"

namespace game {
namespace {

using platform::GameObject;

class TerrainSkinSetterTest : public platform::testkit::EngineTest {
protected:
    // A setter with props below it, woken in the given state.
    TerrainSkinSetter* Setter(bool active) {
        GameObject* go = GameObject::Create("Winter");
        go->SetActive(false);
        props = GameObject::Create("Snow Piles");
        props->transform()->SetParent(go->transform());
        auto* setter = go->AddComponent<TerrainSkinSetter>();
        setter->SetProps(props);
        setter->SetIsActive(active);
        return setter;
    }
    GameObject* props = nullptr;
};

// The props show exactly while the setter is active, from its start on.
TEST_F(TerrainSkinSetterTest, ThePropsShowExactlyWhileTheSetterIsActive) {
    TerrainSkinSetter* setter = Setter(false);
    EXPECT_FALSE(setter->gameObject()->activeSelf()) << "withdrawing leaves the object hidden";
    setter->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_FALSE(props->activeSelf()) << "an inactive setter hides its props as it starts";
    setter->SetIsActive(true);
    EXPECT_TRUE(props->activeSelf());
    setter->SetIsActive(false);
    EXPECT_FALSE(props->activeSelf());
    EXPECT_TRUE(setter->gameObject()->activeSelf()) << "withdrawing keeps the object";
}

// Activating a setter whose object is hidden shows the object too.
TEST_F(TerrainSkinSetterTest, ActivatingAlsoActivatesTheSettersObject) {
    GameObject* go = GameObject::Create("Night");
    auto* setter = go->AddComponent<TerrainSkinSetter>();
    Frames(1);
    go->SetActive(false);
    setter->SetIsActive(true);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(setter->IsActive());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// An active setter makes its skin the terrain's and applies it, as it starts
// and on each enabling; the setter activated last wins.
TEST_F(TerrainSkinSetterTest, AnActiveSetterDressesTheTerrainAndTheLastOneWins) {
    platform::LogCapture quiet;
    auto* terrain = GameObject::Create("Terrain")->AddComponent<TerrainManager>();
    TerrainSkinSO summer;
    TerrainSkinSO night;
    auto* day = GameObject::Create("Summer")->AddComponent<TerrainSkinSetter>();
    day->SetSkin(&summer);
    GameObject* nightObject = GameObject::Create("Night");
    nightObject->SetActive(false);
    auto* dark = nightObject->AddComponent<TerrainSkinSetter>();
    dark->SetSkin(&night);
    Frames(1);
    EXPECT_EQ(terrain->Skin(), &summer);
    EXPECT_EQ(TerrainSkinSO::CurrentSkinId(), summer.GetInstanceID());

    dark->SetIsActive(true);
    EXPECT_EQ(terrain->Skin(), &night);
    EXPECT_EQ(TerrainSkinSO::CurrentSkinId(), night.GetInstanceID());

    day->gameObject()->SetActive(false);
    day->gameObject()->SetActive(true);
    EXPECT_EQ(TerrainSkinSO::CurrentSkinId(), summer.GetInstanceID())
        << "an active setter enabled again hands its skin over";
}

}  // namespace
}  // namespace game
