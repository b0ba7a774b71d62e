// The survivor played headless: a small level with ground, a main camera and
// the survivor spawned by the player's initialisation as the game does,
// driven through the input mapping frame by frame. Shared by the play tests
// of the survivor.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/Damage.h"
#include "combat/ZombieDamageTarget.h"
#include "core/input/InputActions.h"
#include "flow/GameController.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/PlayerDamageTarget.h"
#include "player/StoppingPowerController.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "presentation/BatterySavingMode.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "save/SerializableGameData.h"

namespace game::testing {

using platform::GameObject;
using platform::Vector3;

inline constexpr float kFrame = 0.02f;  // one physics step per frame

// The stat definitions the survivor's template names.
inline constexpr const char* kStats = R"({ "assets": [
  { "id": "Speed", "type": "ActorStatSO", "m_actorStatType": "Speed", "m_maxValue": 100 },
  { "id": "MovSpeedWhileAiming", "type": "ActorStatSO",
    "m_actorStatType": "MovSpeedWhileAiming", "m_maxValue": 100 },
  { "id": "MoveBackwardSpeedWhileAiming", "type": "ActorStatSO",
    "m_actorStatType": "MoveBackwardSpeedWhileAiming", "m_maxValue": 100 },
  { "id": "CrouchSpeed", "type": "ActorStatSO", "m_actorStatType": "CrouchSpeed",
    "m_maxValue": 100 },
  { "id": "SprintSpeed", "type": "ActorStatSO", "m_actorStatType": "SprintSpeed",
    "m_maxValue": 100 },
  { "id": "GeneralSpeedModifier", "type": "ActorStatSO",
    "m_actorStatType": "GeneralSpeedModifier", "m_maxValue": 100 },
  { "id": "StoppingPowerResistance", "type": "ActorStatSO",
    "m_actorStatType": "StoppingPowerResistance", "m_maxValue": 100 },
  { "id": "Health", "type": "ActorStatSO", "m_actorStatType": "Health", "m_maxValue": 10000 },
  { "id": "Armor", "type": "ActorStatSO", "m_actorStatType": "Armor", "m_maxValue": 1000 },
  { "id": "Damage", "type": "ActorStatSO", "m_actorStatType": "Damage", "m_maxValue": 10000 }
] })";

inline constexpr const char* kInventories = R"({ "assets": [
  { "id": "Global", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Global Inventory", "m_inventoryType": "Global",
      "m_inventory": [ { "m_slotType": 2 }, { "m_slotType": 2 } ] } },
  { "id": "Equipment", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Equipment Inventory", "m_inventoryType": "Equipment",
      "m_inventory": [ { "m_slotType": 1 }, { "m_slotType": 1 }, { "m_slotType": 1 } ] } },
  { "id": "Bag", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Bag Inventory", "m_inventoryType": "Bag",
      "m_inventory": [ { "m_slotType": 2 }, { "m_slotType": 2 } ] } },
  { "id": "Safe", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Safe Inventory", "m_inventoryType": "Safe",
      "m_inventory": [ { "m_slotType": 2 } ] } }
] })";

// The locomotion parameters and the layers the animator helper addresses.
inline constexpr const char* kController = R"({
  "parameters": [ { "name": "ZVelocity", "type": "Float" },
                  { "name": "XVelocity", "type": "Float" },
                  { "name": "Moving", "type": "Bool" },
                  { "name": "Aiming", "type": "Bool" },
                  { "name": "AimTurn", "type": "Bool" },
                  { "name": "AimTurnSelector", "type": "Int" },
                  { "name": "SpeedMultiplier", "type": "Float", "default": 1 },
                  { "name": "Crouching", "type": "Float" } ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true },
                  { "name": "Locomotion", "length": 1, "loop": true } ] } ] })";

// The survivor's controller with more than locomotion: `parameters` after
// its own, `states` after its base layer's (both a JSON list's members),
// `baseLayer` the base layer's further members (its transitions) and
// `layers` more layers, each led by a comma.
inline std::string SurvivorController(const std::string& parameters, const std::string& states,
                                      const std::string& baseLayer = "",
                                      const std::string& layers = "") {
    std::string text = kController;
    const std::string lastParameter = R"({ "name": "Crouching", "type": "Float" })";
    text.insert(text.find(lastParameter) + lastParameter.size(),
                ",\n                  " + parameters);
    const std::string lastState = R"({ "name": "Locomotion", "length": 1, "loop": true })";
    text.replace(text.find(lastState) + lastState.size(), std::string::npos,
                 ",\n                  " + states + " ]" + baseLayer + " }" + layers + " ] }");
    return text;
}

// The survivor as its template builds it. Stat values are the fixture's own.
inline constexpr const char* kSurvivor = R"({ "name": "Survivor Player", "tag": "Player",
  "components": [
    { "type": "Rigidbody", "mass": 70, "useGravity": false,
      "constraints": ["FreezeRotationX", "FreezeRotationZ"] },
    { "type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8,
      "friction": 0 },
    { "type": "Animator", "controller": "Survivor" },
    { "type": "AimIK" },
    { "type": "ActorStatModule", "m_actorStats": [
        { "m_actorStatSo": "stats/Speed", "m_baseValue": 4 },
        { "m_actorStatSo": "stats/MovSpeedWhileAiming", "m_baseValue": 3 },
        { "m_actorStatSo": "stats/MoveBackwardSpeedWhileAiming", "m_baseValue": 2 },
        { "m_actorStatSo": "stats/CrouchSpeed", "m_baseValue": 2.5 },
        { "m_actorStatSo": "stats/SprintSpeed", "m_baseValue": 6 },
        { "m_actorStatSo": "stats/GeneralSpeedModifier", "m_baseValue": 1 },
        { "m_actorStatSo": "stats/StoppingPowerResistance", "m_baseValue": 1 },
        { "m_actorStatSo": "stats/Health", "m_baseValue": 100 },
        { "m_actorStatSo": "stats/Armor", "m_baseValue": 0 },
        { "m_actorStatSo": "stats/Damage", "m_baseValue": 10 } ] },
    { "type": "InputController" },
    { "type": "StoppingPowerController" },
    { "type": "HumanControllerMovementSpeed" },
    { "type": "HumanController" },
    { "type": "HumanAnimatorHelper" },
    { "type": "EquipmentHelper" },
    { "type": "SurvivorInventoryUser" },
    { "type": "HealthComponent" },
    { "type": "PlayerDamageTarget" },
    { "type": "HitFeedbackController" },
    { "type": "SequencePlayer" },
    { "type": "ActorStateSwitcher" },
    { "type": "ServerEntity" },
    { "type": "Survivor", "m_doDamageTo": ["Zombie"] },
    { "type": "PlayerInitBootstrap",
      "m_globalInventoryTemplate": "inventories/Global",
      "m_equipmentInventoryTemplate": "inventories/Equipment",
      "m_bagInventoryTemplate": "inventories/Bag",
      "m_safeInventoryTemplate": "inventories/Safe" }
  ] })";

// A survivor template's text with `components` (a JSON list's members) in
// place of its bare sequence player: the behaviours a test's survivor adds
// and the sequence player with the sequences it plays.
inline std::string WithSequencePlayer(std::string survivor, const std::string& components) {
    const std::string sequencePlayer = R"({ "type": "SequencePlayer" })";
    survivor.replace(survivor.find(sequencePlayer), sequencePlayer.size(), components);
    return survivor;
}

// The fixture's survivor that aims: the aim IK switch and the aim
// controller, with its aim target and its target and spread cones;
// `components` go between the switch and the controller, `children` after
// the aim target (members, each led by a comma).
inline std::string AimingSurvivor(const std::string& components = "",
                                  const std::string& children = "") {
    std::string text = kSurvivor;
    const std::string aimIk = R"({ "type": "AimIK" })";
    text.replace(text.find(aimIk), aimIk.size(),
                 R"({ "type": "AimIK" }, { "type": "ToggleAimIK" })" + components + R"(,
    { "type": "AimController", "m_aimTransform": "Aim Target", "m_coneVision": "Target Cone",
      "m_spreadCone": "Spread Cone" })");
    const std::string tag = R"("tag": "Player",)";
    text.replace(text.find(tag), tag.size(),
                 tag + R"( "children": [ { "name": "Aim Target" })" + children + R"(,
    { "name": "Target Cone", "components": [ { "type": "MeshFilter" }, { "type": "MeshRenderer" },
                                             { "type": "ConeVision" } ] },
    { "name": "Spread Cone", "components": [ { "type": "MeshFilter" }, { "type": "MeshRenderer" },
                                             { "type": "ConeVision" } ] } ],)");
    return text;
}

// The melee sequence "MeleeSequence": a two-swing combo, a charge and its
// attack, each attack played by a "MeleeAttackAction", and a throw played
// by a "MeleeThrowAction".
inline constexpr const char* kMeleeSequence = R"({ "name": "MeleeSequence", "components": [ {
  "type": "PlayerMeleeWeaponSequence", "sequenceType": "MeleeWeapon",
  "sequencePriority": "LowestPriority1",
  "m_attackSteps": [ { "m_meleeAttackActionPrefab": "MeleeAttackAction" },
                     { "m_meleeAttackActionPrefab": "MeleeAttackAction" } ],
  "m_chargingStep": { "m_brakingTime": 0.5 },
  "m_chargedAttackStep": { "m_meleeAttackActionPrefab": "MeleeAttackAction" },
  "m_meleeThrowStep": { "m_meleeThrowActionPrefab": "MeleeThrowAction" } } ] })";

inline constexpr const char* kLevel = R"({ "objects": [
  { "name": "Ground", "layer": 0, "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [200, 1, 200] } ] },
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10],
    "rotation": [45, 0, 0], "components": [ { "type": "Camera" } ] },
  { "name": "Game Controller", "components": [ { "type": "SequencePlayer" },
    { "type": "ActorStateSwitcher" }, { "type": "GameController" } ] },
  { "template": "Survivor Player" }
] })";

// Loads "Level" and lets the player's initialisation spawn the record's
// survivor (player "player-1", named "Ana"), as a scene's start-up does.
// Fails the test when the initialisation does not finish or fails.
inline void SpawnMainLocalPlayer(SerializableGameData& record) {
    platform::SceneManager::LoadScene("Level");
    platform::Engine::RunFrame(kFrame);
    record.SerializablePlayer().SetPlayerId(std::string("player-1"));
    record.SerializablePlayer().SetPlayerName(std::string("Ana"));
    bool done = false;
    bool success = false;
    PlayerInitBootstrap::CreateMainLocalPlayer(record, PlayerInitBootstrap::InitMode::All,
                                               [&](bool ok, InitBootstrap*) {
                                                   done = true;
                                                   success = ok;
                                               });
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return done; }, 800, kFrame));
    ASSERT_TRUE(success);
}

// A zombie that takes damage: its rigid body's settings (JSON members), a
// capsule of the given radius and the given health.
inline std::string ZombieTemplate(const std::string& rigidbody, float radius, float health) {
    return R"({ "name": "Zombie", "components": [
  { "type": "Rigidbody", "mass": 70, )" +
           rigidbody + R"( },
  { "type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": )" +
           std::to_string(radius) + R"(, "height": 1.8 },
  { "type": "ActorStatModule", "m_actorStats": [
      { "m_actorStatSo": "stats/Health", "m_baseValue": )" +
           std::to_string(health) + R"( },
      { "m_actorStatSo": "stats/StoppingPowerResistance", "m_baseValue": 1 } ] },
  { "type": "StoppingPowerController" },
  { "type": "HealthComponent" },
  { "type": "HitFeedbackController" },
  { "type": "ZombieDamageTarget", "m_damageGroup": ["Zombie"] },
  { "type": "ServerEntity" } ] })";
}

// A zombie of the template `templateName` placed at `at` with `health`, on
// `layer` (the template's own when negative), registered as the game
// registers an offline entity managed on this device; it drops no loot.
inline ZombieDamageTarget* PlaceZombie(const std::string& templateName, const Vector3& at,
                                       float health, int layer = -1,
                                       const std::string& localId = "zombie-1") {
    GameObject* go = platform::Instantiate(templateName);
    if (layer >= 0)
        go->SetLayer(layer);
    go->transform()->SetPosition(at);
    auto* entity = go->GetComponent<ServerEntity>();
    entity->SetIsManagedLocally(true);  // as the spawner of this device sets it
    entity->RegisterInServer(localId, false);
    auto* zombie = go->GetComponent<ZombieDamageTarget>();
    zombie->SetForceNoLoot(true);
    zombie->Initialize(health);  // the spawner's health for it
    return zombie;
}

class SurvivorPlayTest : public platform::testkit::EngineTest {
protected:
    // The second equipment slot holds the item in the survivor's hand, as in
    // the shipped equipment.
    void UseMainItemSlot() {
        std::string inventories = kInventories;
        const std::string slot = R"({ "m_slotType": 1 })";
        inventories.replace(inventories.find(slot, inventories.find(slot) + 1), slot.size(),
                            R"({ "m_slotType": 128, "m_slotTag": "MainItem" })");
        WriteFile("definitions/inventories/player.json", inventories);
    }
    // The fixture's level with a "SceneManagers" object holding the given
    // components (a JSON list's members), after `objects` (members too).
    void WriteLevelWithManagers(const std::string& components, const std::string& objects = "") {
        std::string level = kLevel;
        level.insert(level.find('[') + 1, (objects.empty() ? "" : "\n  " + objects + ",") + R"(
  { "name": "SceneManagers", "components": [ )" +
                                              components + " ] },");
        WriteFile("scenes/Level.json", level);
    }
    // Writes the melee sequence and its attack action.
    void WriteMeleeSequence() {
        WriteFile("templates/MeleeSequence.json", kMeleeSequence);
        WriteFile("templates/MeleeAttackAction.json",
                  R"({ "name": "Attack", "components": [ { "type": "MeleeAttackAction" } ] })");
    }
    // Played on a phone: the HUD's joystick and buttons are the input.
    // Preferences start afresh, the persistent data lives in the test's
    // folder, and all of it is put back after the test. Called from a test's
    // set-up, after the engine's reset.
    void PlayOnPhone() {
        m_onPhone = true;
        platform::Application::SetPersistentDataPath(Root() / "persistent");
        platform::Application::SetPlatform(platform::RuntimePlatform::Android);
        platform::PlayerPrefs::DeleteAll();
    }

    // A shipped content file's text; empty when there is none.
    static std::string ReadShipped(const std::string& relative) {
        std::ifstream in(std::string(SURVIVOR_ASSETS_DIR) + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The shipped template and every template it names, as the game reads
    // them.
    void CopyShippedTemplate(const std::string& name) {
        if (!m_copiedTemplates.insert(name).second)
            return;
        const std::string text = ReadShipped("templates/" + name + ".json");
        ASSERT_FALSE(text.empty()) << "the shipped template " << name;
        WriteFile("templates/" + name + ".json", text);
        static const std::regex reference(R"re("template"\s*:\s*"([^"]+)")re");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), reference);
             it != std::sregex_iterator(); ++it)
            CopyShippedTemplate((*it)[1].str());
    }

    void SetUp() override {
        EngineTest::SetUp();
        WriteFile("definitions/stats/stats.json", kStats);
        WriteFile("definitions/inventories/player.json", kInventories);
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Survivor.json", kController);
        WriteFile("templates/Survivor Player.json", kSurvivor);
        WriteFile("scenes/Level.json", kLevel);
    }
    void TearDown() override {
        if (m_onPhone)
            platform::PlayerPrefs::DeleteAll();
        EngineTest::TearDown();
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        if (m_onPhone) {
            platform::Application::SetPersistentDataPath({});
            platform::Application::SetPlatform(platform::RuntimePlatform::LinuxPlayer);
        }
    }

    // Loads the level and lets the player's initialisation spawn the
    // survivor, as the scene's start-up does.
    void Play() {
        SpawnMainLocalPlayer(record);
        if (HasFatalFailure())
            return;
        player = SurvivorPlayer::MainLocalPlayer();
        ASSERT_NE(player, nullptr);
        survivor = player->GetSurvivor();
        ASSERT_NE(survivor, nullptr);
        body = survivor->GetComponent<platform::Rigidbody>();
        movement = survivor->GetComponent<HumanController>();
        speed = survivor->GetComponent<HumanControllerMovementSpeed>();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(movement, nullptr);
        ASSERT_TRUE(movement->Initialized()) << "the survivor's set-up initialises its movement";
    }

    // The stick as the input mapping reads it.
    static void Stick(float x, float y) {
        platform::InputPlayer& mapping = platform::Input::AddPlayer(0);
        mapping.SetAxis(InputActions::Move_Horizontal_Action, x);
        mapping.SetAxis(InputActions::Move_Vertical_Action, y);
    }
    // The aim stick as the input mapping reads it.
    static void AimStick(float x, float y) {
        platform::InputPlayer& mapping = platform::Input::AddPlayer(0);
        mapping.SetAxis(InputActions::Aim_Horizontal_Action, x);
        mapping.SetAxis(InputActions::Aim_Vertical_Action, y);
    }
    float HorizontalSpeed() const {
        const Vector3 v = body->velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }

    // The survivor's running sequence when it is a `T`.
    template <class T>
    T* Running() const {
        auto* switcher = survivor->GetComponent<ActorStateSwitcher>();
        return switcher != nullptr ? dynamic_cast<T*>(switcher->RunningSequence()) : nullptr;
    }
    // The survivor's entity managed on this device, with a server id of its
    // own when it has none yet.
    void ManageSurvivorLocally() {
        auto* entity = survivor->GetComponent<ServerEntity>();
        entity->SetIsManagedLocally(true);
        int id = -1;
        if (!entity->TryToGetServerId(id))
            entity->SetServerId(900);
    }
    // `count` of the item defined under `itemKey` in the hand's slot, used
    // as the player uses it; the item database knows the item.
    void EquipItem(const std::string& itemKey, int count = 1) {
        const auto* item = platform::AssetDatabase::Load<InventoryItemSO>(itemKey);
        const auto* gameItem = platform::AssetDatabase::Load<GameItemSO>(itemKey);
        ASSERT_NE(item, nullptr) << itemKey;
        ASSERT_NE(gameItem, nullptr) << itemKey;
        auto* database = GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetItems({gameItem});
        database->Init();
        Inventory* equipment = player->Equipment();
        ASSERT_NE(equipment, nullptr);
        equipment->GetSlot(1)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(item, count, Rarity::None, 1.0f));
        survivor->UseInventorySlotItem(equipment->GetSlot(1), true);
    }

    SerializableGameData record;
    SurvivorPlayer* player = nullptr;
    Survivor* survivor = nullptr;
    platform::Rigidbody* body = nullptr;
    HumanController* movement = nullptr;
    HumanControllerMovementSpeed* speed = nullptr;

private:
    std::set<std::string> m_copiedTemplates;
    bool m_onPhone = false;
};

}  // namespace game::testing
