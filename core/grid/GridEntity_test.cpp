#include "core/grid/GridEntity.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/grid/GridManager.h"
#include "core/grid/IGridPlayer.h"
#include "core/grid/INearZoneListener.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::Vector3;

Vector3 CellCentre(int i, int j) {
    return {-26.0f + 2.0f * static_cast<float>(i), 0.0f, -26.0f + 2.0f * static_cast<float>(j)};
}

// A near-zone owner's survivor (player's Survivor is the game's).
class PlayerMark : public platform::Component, public IGridPlayer {
public:
    bool IsLocalPlayer() const override { return m_isLocal; }
    bool m_isLocal = false;
};

class RecordingListener : public platform::Component, public INearZoneListener {
public:
    struct Notice {
        bool enter;
        IGridEntity* owner;
        int mask;
        bool operator==(const Notice&) const = default;
    };
    void OnEnterNearZone(IGridEntity* owner, int mask) override {
        notices.push_back({true, owner, mask});
    }
    void OnExitNearZone(IGridEntity* owner, int mask) override {
        notices.push_back({false, owner, mask});
    }
    std::vector<Notice> notices;
};

struct EntityOptions {
    EntityType type = EntityType::Enemy;
    EntityIconType icon = EntityIconType::None;
    bool longRanged = false;
};

class GridEntityTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_grid = platform::GameObject::Create("Grid")->AddComponent<GridManager>();
    }

    GridEntity* Make(Vector3 at, EntityOptions options = {},
                     RecordingListener** listener = nullptr) {
        auto* object = platform::GameObject::Create("Entity");
        object->SetActive(false);
        object->transform()->SetPosition(at);
        auto* entity = object->AddComponent<GridEntity>();
        entity->SetType(options.type);
        entity->SetIcon(options.icon);
        entity->SetIsLongRangedMarker(options.longRanged);
        if (listener != nullptr)
            *listener = object->AddComponent<RecordingListener>();
        object->SetActive(true);
        Frames(1);
        return entity;
    }

    // A survivor's grid entity registered as a near-zone owner.
    GridEntity* MakeOwner(Vector3 at, bool isLocal) {
        auto* object = platform::GameObject::Create("Survivor");
        object->SetActive(false);
        object->transform()->SetPosition(at);
        object->AddComponent<PlayerMark>()->m_isLocal = isLocal;
        auto* entity = object->AddComponent<GridEntity>();
        entity->SetType(EntityType::Player);
        object->SetActive(true);
        Frames(1);
        m_grid->RegisterNearZoneOwner(entity);
        return entity;
    }

    static void MoveTo(GridEntity* entity, Vector3 at) {
        entity->transform()->SetPosition(at);
        entity->CheckGridPosition();
    }

    GridManager* m_grid = nullptr;
};

TEST_F(GridEntityTest, StartedEntityIsFiledInItsCellAndLayer) {
    GridEntity* entity = Make(CellCentre(7, 9));
    EXPECT_EQ(entity->GridX(), 7);
    EXPECT_EQ(entity->GridY(), 9);
    EXPECT_EQ(entity->Layer(), GridLayerType::Enemy);
    EXPECT_EQ(m_grid->GetCell(7, 9).GetEntityAtIndex(0, GridLayerType::Enemy), entity);
    entity->SetLayer(GridLayerType::CleanUp);
    EXPECT_EQ(m_grid->GetCell(7, 9).GetCount(GridLayerType::Enemy), 0);
    EXPECT_EQ(m_grid->GetCell(7, 9).GetCount(GridLayerType::CleanUp), 1);
    platform::Object::Destroy(entity->gameObject());
    Frames(1);
    EXPECT_TRUE(m_grid->GetCell(7, 9).IsEmpty());
}

TEST_F(GridEntityTest, NoticesGoOnPastAnEmptyOwnerSlot) {
    GridEntity* first = MakeOwner(CellCentre(50, 50), true);
    GridEntity* second = MakeOwner(CellCentre(50, 50), false);
    m_grid->RemoveNearZoneOwner(first);
    ASSERT_EQ(m_grid->GetNearZoneOwner(0), nullptr);
    ASSERT_EQ(m_grid->GetNearZoneOwner(1), second);
    RecordingListener* listener = nullptr;
    GridEntity* entity = Make(CellCentre(5, 5), {}, &listener);
    entity->SetNearZoneMask(0b11);
    using N = RecordingListener::Notice;
    EXPECT_EQ(listener->notices, (std::vector<N>{{true, second, 0b11}}));
}

TEST_F(GridEntityTest, MoveLeftOfTheGridKeepsMaskAndSkipsCallback) {
    GridEntity* entity = Make(CellCentre(1, 10));
    MakeOwner(CellCentre(2, 10), false);
    int calls = 0;
    entity->SetOnGridChanged([&](int, int, int, int) { ++calls; });
    entity->transform()->SetPosition(CellCentre(2, 10));
    EXPECT_TRUE(entity->CheckGridPosition());
    EXPECT_EQ(calls, 1);
    entity->transform()->SetPosition(Vector3{-40.0f, 0.0f, -6.0f});
    EXPECT_FALSE(entity->CheckGridPosition());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(entity->NearZoneMask(), 1);
    EXPECT_EQ(m_grid->GetCell(0, 10).GetEntityAtIndex(0, GridLayerType::Enemy), entity);
}

TEST_F(GridEntityTest, SearchReusesItsListAndGrowsItForLargerBuffers) {
    GridEntity* self = Make(CellCentre(10, 10), {EntityType::Ally});
    GridEntity* enemy = Make(CellCentre(11, 11));
    Make(CellCentre(13, 10));
    std::vector<IGridEntity*>& found = self->Search(EntityType::Enemy);
    EXPECT_EQ(found, std::vector<IGridEntity*>{enemy});
    EXPECT_GE(found.capacity(), 10u);
    EXPECT_EQ(self->Search(EntityType::Enemy, 6.0f).size(), 2u);
    EXPECT_GE(self->Search(EntityType::Enemy, 0.0f, 20).capacity(), 20u);
    EXPECT_EQ(&self->Search(EntityType::Enemy, 0.0f, 10), &found);
    EXPECT_GE(found.capacity(), 20u);
    std::vector<GridCell*>& cells = self->GetAdjacentCells();
    EXPECT_EQ(cells.size(), 9u);
    const EntityType types[] = {EntityType::Ally, EntityType::Enemy};
    EXPECT_EQ(self->Search(cells, types).size(), 2u);
    EXPECT_EQ(self->Search(cells, EntityType::Ally).size(), 1u);
    self->CleanSearchBuffers();
    EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace game
