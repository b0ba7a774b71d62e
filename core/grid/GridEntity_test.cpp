#include "core/grid/GridEntity.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/grid/GridTestSupport.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace game {
namespace {

using platform::Vector3;

using testing::CellCentre;
using testing::EntityOptions;
using testing::RecordingListener;

class GridEntityTest : public testing::GridEntityFixture {};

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
