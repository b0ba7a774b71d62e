#include "camera_hud/MiniMap.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/grid/GridTestSupport.h"
#include "platform/object/GameObject.h"
#include "player/Survivor.h"

namespace game {
namespace {

using platform::Vector3;

using testing::CellCentre;
using testing::EntityOptions;
using testing::RecordingListener;

// The grid entities' markers on the minimap: GridEntity asks core's
// IGridMiniMap, and survivors are near-zone owners through core's IGridPlayer.
class GridEntityMiniMapTest : public testing::GridEntityFixture {
protected:
    void SetUp() override {
        GridEntityFixture::SetUp();
        m_miniMap = platform::GameObject::Create("MiniMap")->AddComponent<MiniMap>();
        m_miniMap->AddIcon({.m_iconType = EntityIconType::Chest, .m_sprite = {}, .m_layer = 2});
        m_miniMap->AddIcon({.m_iconType = EntityIconType::Ally, .m_sprite = {}, .m_layer = 1});
    }

    // Owners are the game's survivors.
    void AddPlayer(platform::GameObject& object, bool isLocal) override {
        object.AddComponent<Survivor>()->SetIsLocalPlayer(isLocal);
    }

    bool Shown(const GridEntity* entity) const {
        return m_miniMap->FindMapEntity(entity) != nullptr;
    }

    MiniMap* m_miniMap = nullptr;
};

TEST_F(GridEntityMiniMapTest, OwnerMovingInAndOutGivesEnterAndExitNoticesAndMarker) {
    RecordingListener* listener = nullptr;
    GridEntity* chest =
        Make(CellCentre(20, 10), {EntityType::Obstacle, EntityIconType::Chest}, &listener);
    GridEntity* owner = MakeOwner(CellCentre(5, 10), true);
    EXPECT_TRUE(listener->notices.empty());
    EXPECT_FALSE(Shown(chest));

    MoveTo(owner, CellCentre(12, 10));
    Frames(1);
    using N = RecordingListener::Notice;
    EXPECT_EQ(listener->notices, (std::vector<N>{{true, owner, 1}}));
    EXPECT_EQ(chest->NearZoneMask(), 1);
    EXPECT_TRUE(Shown(chest));
    EXPECT_TRUE(chest->IsOnMiniMap());

    MoveTo(owner, CellCentre(11, 10));
    Frames(1);
    EXPECT_EQ(listener->notices.size(), 2u);
    EXPECT_EQ(listener->notices.back(), (N{false, owner, 0}));
    EXPECT_FALSE(Shown(chest));
}

TEST_F(GridEntityMiniMapTest, ClearingTheMiniMapUnlistsEveryMarker) {
    GridEntity* chest = Make(CellCentre(20, 10), {EntityType::Obstacle, EntityIconType::Chest});
    GridEntity* owner = MakeOwner(CellCentre(5, 10), true);
    MoveTo(owner, CellCentre(12, 10));
    Frames(1);
    ASSERT_TRUE(Shown(chest));
    m_miniMap->ClearAllEntities();
    EXPECT_EQ(m_miniMap->MapEntityCount(), 0u);
    EXPECT_FALSE(Shown(chest));
}

TEST_F(GridEntityMiniMapTest, MarkerFollowsOnlyTheLocalPlayersZoneAndNeedsAnIcon) {
    struct Case {
        const char* name;
        EntityIconType icon;
        bool longRanged;
        bool localOwner;
        bool shownInside;
        bool shownAfterLeaving;
    } cases[] = {
        {"icon", EntityIconType::Chest, false, true, true, false},
        {"no icon", EntityIconType::None, false, true, false, false},
        {"icon without style", EntityIconType::Tree, false, true, false, false},
        {"remote owner", EntityIconType::Chest, false, false, false, false},
        {"long-ranged", EntityIconType::Chest, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridEntity* owner = MakeOwner(CellCentre(30, 30), c.localOwner);
        GridEntity* entity = Make(CellCentre(40, 30), {EntityType::Obstacle, c.icon, c.longRanged});
        if (!c.longRanged) {
            EXPECT_FALSE(Shown(entity));
        }
        MoveTo(owner, CellCentre(33, 30));
        Frames(1);
        EXPECT_EQ(Shown(entity), c.shownInside);
        MoveTo(owner, CellCentre(20, 30));
        Frames(1);
        EXPECT_EQ(Shown(entity), c.shownAfterLeaving);
        platform::Object::Destroy(owner->gameObject());
        platform::Object::Destroy(entity->gameObject());
        Frames(1);
        EXPECT_EQ(m_grid->NearZoneOwnerCount(), 0);
    }
}

TEST_F(GridEntityMiniMapTest, RemovedOrDestroyedOwnerIsHeardLeaving) {
    RecordingListener* listener = nullptr;
    GridEntity* chest =
        Make(CellCentre(10, 10), {EntityType::Obstacle, EntityIconType::Chest}, &listener);
    GridEntity* removed = MakeOwner(CellCentre(12, 10), true);
    GridEntity* destroyed = MakeOwner(CellCentre(8, 10), false);
    EXPECT_EQ(chest->NearZoneMask(), 0b11);
    EXPECT_TRUE(Shown(chest));
    listener->notices.clear();

    m_grid->RemoveNearZoneOwner(removed);
    using N = RecordingListener::Notice;
    EXPECT_EQ(listener->notices, (std::vector<N>{{false, removed, 0b10}}));
    EXPECT_FALSE(Shown(chest));

    platform::Object::Destroy(destroyed->gameObject());
    Frames(1);
    EXPECT_EQ(listener->notices.back(), (N{false, destroyed, 0}));
    EXPECT_EQ(m_grid->NearZoneOwnerCount(), 0);
    EXPECT_EQ(m_grid->GetCell(10, 10).NearZoneMask(), 0);
}

TEST_F(GridEntityMiniMapTest, DisabledEntityGoesSilentlyAndReturnsWithEnterNotices) {
    RecordingListener* listener = nullptr;
    GridEntity* entity =
        Make(CellCentre(10, 10), {EntityType::Obstacle, EntityIconType::Chest}, &listener);
    GridEntity* owner = MakeOwner(CellCentre(10, 12), true);
    listener->notices.clear();
    entity->gameObject()->SetActive(false);
    EXPECT_EQ(entity->NearZoneMask(), 0);
    EXPECT_EQ(entity->GridX(), -1);
    EXPECT_TRUE(m_grid->GetCell(10, 10).IsEmpty());
    EXPECT_FALSE(Shown(entity));
    EXPECT_TRUE(listener->notices.empty());

    entity->gameObject()->SetActive(true);
    using N = RecordingListener::Notice;
    EXPECT_EQ(listener->notices, (std::vector<N>{{true, owner, 1}}));
    EXPECT_EQ(entity->GridX(), 10);
    EXPECT_TRUE(Shown(entity));
}

TEST_F(GridEntityMiniMapTest, ClearingLongRangedFlagReregistersWithoutEdgeArrow) {
    GridEntity* entity = Make(CellCentre(40, 40), {EntityType::Obstacle, EntityIconType::Chest});
    entity->SetIsLongRangedMarker(true);
    ASSERT_TRUE(Shown(entity));
    EXPECT_TRUE(m_miniMap->FindMapEntity(entity)->m_isLongRanged);
    entity->SetIsLongRangedMarker(false);
    ASSERT_TRUE(Shown(entity));
    EXPECT_FALSE(m_miniMap->FindMapEntity(entity)->m_isLongRanged);
    entity->SetMiniMapLayerOverride(5);
    EXPECT_EQ(m_miniMap->FindMapEntity(entity)->m_layerOverride, 5);
    entity->SetIcon(EntityIconType::Tree);
    EXPECT_FALSE(Shown(entity));
    EXPECT_FALSE(entity->IsOnMiniMap());
}

TEST_F(GridEntityMiniMapTest, LongRangedMarkerWaitsForTheMiniMap) {
    platform::Object::Destroy(m_miniMap->gameObject());
    Frames(1);
    GridEntity* entity =
        Make(CellCentre(40, 40), {EntityType::Obstacle, EntityIconType::Ally, true});
    Frames(20);
    EXPECT_FALSE(entity->IsOnMiniMap());
    m_miniMap = platform::GameObject::Create("MiniMap")->AddComponent<MiniMap>();
    m_miniMap->AddIcon({.m_iconType = EntityIconType::Ally, .m_sprite = {}, .m_layer = 1});
    Frames(15);
    EXPECT_TRUE(Shown(entity));
}

TEST_F(GridEntityMiniMapTest, FlashTogglesTheMarkersFlash) {
    GridEntity* entity =
        Make(CellCentre(40, 40), {EntityType::Obstacle, EntityIconType::Chest, true});
    ASSERT_TRUE(Shown(entity));
    entity->Flash();
    EXPECT_TRUE(m_miniMap->FindMapEntity(entity)->m_hasFlash);
    EXPECT_FLOAT_EQ(m_miniMap->FindFlash(entity)->Duration(), 3.0f);
    entity->Flash();
    EXPECT_FALSE(m_miniMap->FindMapEntity(entity)->m_hasFlash);
    EXPECT_FLOAT_EQ(m_miniMap->FindFlash(entity)->Duration(), 0.5f);
}

}  // namespace
}  // namespace game
