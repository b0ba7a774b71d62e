// A player's survivor reduced to what its networked entity works with: the
// Health stat, the behaviour stream's "no sequence" byte, the equipment (from
// a three-slot template: weapon, usable item, head), the inventory user, the
// player record and, when asked, the movement sync. Shared by the player
// entity's tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "core/input/InputController.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySO.h"
#include "items/inventory/InventorySlot.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "realtime/IEntitySequenceState.h"
#include "realtime/PlayerEntity.h"
#include "realtime/RTPlayerMovement.h"

namespace game::testing {

// Opens the entity's server writer.
class OpenPlayerEntity : public PlayerEntity {
public:
    std::vector<uint8_t> Server(MatchEntityData& record, ServerEntityModificationTypes type) {
        platform::BinaryWriter writer;
        MatchEntityDelta delta;
        WriteBytesForServer(record, delta, type, writer);
        return writer.TakeData();
    }
};

// The survivor's behaviour stream, reduced to its "no sequence" byte.
class IdleSequenceState : public platform::Component, public IEntitySequenceState {
public:
    void WriteSequenceState(platform::BinaryWriter& writer) override {
        writer.Write(static_cast<uint8_t>(0));
    }
    bool ReadSequenceState(platform::BinaryReader& reader) override {
        return reader.ReadByte() == 0 && reader.Ok();
    }
};

// One device's survivor of one player.
struct PlayerRig {
    platform::GameObject* object = nullptr;
    OpenPlayerEntity* entity = nullptr;
    Survivor* survivor = nullptr;
    SurvivorPlayer* player = nullptr;
    std::unique_ptr<Inventory> equipment;
    platform::Rigidbody* body = nullptr;
    RTPlayerMovement* movement = nullptr;
};

class PlayerRigMaker {
public:
    PlayerRigMaker() {
        m_health.m_actorStatType = ActorStatTypes::Health;
        m_health.m_maxValue = 10000.0f;
        Inventory& slots = m_equipmentTemplate.Content();
        slots.SetInventoryType(InventoryTypes::Equipment);
        slots.AddSlots(3);
        slots.GetSlot(0)->SetSlotType(InventorySlotType::MainWeapon);
        slots.GetSlot(1)->SetSlotType(InventorySlotType::UsableItem);
        slots.GetSlot(2)->SetSlotType(InventorySlotType::Head);
    }

    // `drivenHere`: the survivor of this device's player, else a copy of
    // another player's. With `moving`, the survivor gets the movement sync
    // and what it drives.
    PlayerRig Make(const std::string& name, bool drivenHere, bool moving = false) {
        PlayerRig rig;
        rig.object = platform::GameObject::Create(name);
        const std::vector<SerializableActorStats> base = {{&m_health, 100.0f}};
        rig.object->AddComponent<ActorStatModule>()->Initialize(&base, nullptr);
        rig.object->AddComponent<IdleSequenceState>();
        rig.object->AddComponent<PlayerInitBootstrap>()->SetInventoryTemplates(
            nullptr, &m_equipmentTemplate, nullptr, nullptr);
        rig.survivor = rig.object->AddComponent<Survivor>();
        rig.survivor->SetIsLocalPlayer(drivenHere);
        auto* user = rig.object->AddComponent<SurvivorInventoryUser>();
        rig.entity = rig.object->AddComponent<OpenPlayerEntity>();
        rig.entity->SetIsManagedLocally(drivenHere);
        rig.equipment = PlayerInitBootstrap::CreateNewInventoryFromTemplate(
            name, m_equipmentTemplate.Content(), "Equipment Inventory");
        rig.player = platform::GameObject::Create(name + " record")->AddComponent<SurvivorPlayer>();
        rig.player->SetPlayerName(name);
        rig.player->SetEquipment(rig.equipment.get());
        rig.survivor->SetPlayer(rig.player);
        user->Initialize(rig.survivor);
        if (moving) {
            rig.body = rig.object->AddComponent<platform::Rigidbody>();
            auto* input = rig.object->AddComponent<InputController>();
            auto* human = rig.object->AddComponent<HumanController>();
            human->Initialize(input, nullptr, rig.body, nullptr);
            rig.movement = rig.object->AddComponent<RTPlayerMovement>();
            rig.movement->Initialize(human, rig.survivor);
        }
        return rig;
    }

    static void Look(SurvivorPlayer& player, bool male, int skin, int hairColor, int hair,
                     int beard) {
        player.SetIsMale(male);
        player.SetSkinColorIndex(skin);
        player.SetHairColorIndex(hairColor);
        player.SetHairIndex(hair);
        player.SetBeardIndex(beard);
    }

private:
    ActorStatSO m_health;
    InventorySO m_equipmentTemplate;
};

}  // namespace game::testing
