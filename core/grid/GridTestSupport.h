// Test fixture for grid entities on a grid manager: cell centres of the
// default grid, a listener that records near-zone notices, and short ways to
// start an entity and a near-zone owner. The owner's player is core's own
// double unless a fixture gives it the game's survivor (AddPlayer).
#pragma once

#include <vector>

#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "core/grid/IGridPlayer.h"
#include "core/grid/INearZoneListener.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"

namespace game::testing {

// The centre of cell (i, j) of the default grid.
inline platform::Vector3 CellCentre(int i, int j) {
    return {-26.0f + 2.0f * static_cast<float>(i), 0.0f, -26.0f + 2.0f * static_cast<float>(j)};
}

// A near-zone owner's player, as the game's survivor answers.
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

class GridEntityFixture : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_grid = platform::GameObject::Create("Grid")->AddComponent<GridManager>();
    }

    // An entity started at `at`, with a recording listener on its object
    // when `listener` is given.
    GridEntity* Make(platform::Vector3 at, EntityOptions options = {},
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
    GridEntity* MakeOwner(platform::Vector3 at, bool isLocal) {
        auto* object = platform::GameObject::Create("Survivor");
        object->SetActive(false);
        object->transform()->SetPosition(at);
        AddPlayer(*object, isLocal);
        auto* entity = object->AddComponent<GridEntity>();
        entity->SetType(EntityType::Player);
        object->SetActive(true);
        Frames(1);
        m_grid->RegisterNearZoneOwner(entity);
        return entity;
    }

    // What makes the owner's object a player's.
    virtual void AddPlayer(platform::GameObject& object, bool isLocal) {
        object.AddComponent<PlayerMark>()->m_isLocal = isLocal;
    }

    static void MoveTo(GridEntity* entity, platform::Vector3 at) {
        entity->transform()->SetPosition(at);
        entity->CheckGridPosition();
    }

    GridManager* m_grid = nullptr;
};

}  // namespace game::testing
