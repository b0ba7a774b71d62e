// What the creature play tests share: the shipped content under a fixture's
// folder and a survivor that creatures can see, standing on the characters'
// layer so that sight rays test the level only.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayFixture.h"

namespace game::testing {

// Copies the shipped definitions, templates and animator controllers that
// `root` does not hold yet (the fixture's own files win).
inline void CopyShippedCreatureContent(const std::filesystem::path& root) {
    const std::filesystem::path shipped = SURVIVOR_ASSETS_DIR;
    for (const char* folder : {"definitions", "templates", "controllers"}) {
        std::filesystem::create_directories(root / folder);
        std::filesystem::copy(shipped / folder, root / folder,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::skip_existing);
    }
    // A fixture's level has no level configuration to take the creatures'
    // level from: the shipped zombie placed in it stands at a fixed level 1.
    const std::filesystem::path zombie = root / "templates" / "Zombie.json";
    std::ifstream in(zombie);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string missionLevel = R"("m_adaptableLevel": { "m_levelMode": "UseMissionConfig" })";
    if (const size_t at = text.find(missionLevel); at != std::string::npos) {
        text.replace(
            at, missionLevel.size(),
            R"("m_adaptableLevel": { "m_levelMode": "UseFixedLevel", "m_levelValue": 1 })");
        std::ofstream(zombie, std::ios::trunc) << text;
    }
}

// The fixture's survivor, seen by the creatures' eyes and holding the
// players' near zone.
inline std::string SeenSurvivorTemplate() {
    std::string survivor = kSurvivor;
    const std::string anchor = R"({ "type": "ServerEntity" },)";
    survivor.insert(survivor.find(anchor) + anchor.size(), R"(
    { "type": "GridEntity", "m_type": "Player" },
    { "type": "VisualTarget", "m_checkVision": false, "m_sideTag": ["Player"],
      "m_targetsTags": ["None"] },)");
    return survivor;
}

// The fixture level's objects from its camera on, the survivor placed on the
// characters' layer (the fixture's own ground gives way to the test's).
inline std::string LevelTailWithSurvivorOnItsLayer() {
    std::string level = kLevel;
    const std::string placed = R"({ "template": "Survivor Player" })";
    level.replace(level.find(placed), placed.size(),
                  R"({ "template": "Survivor Player", "layer": 8 })");
    level.erase(0, level.find("{ \"name\": \"Main Camera\""));
    return level;
}

// A bare survivor at `at` that holds the players' near zone, which wakes the
// spawn points around it. Runs the frames its zone needs to register.
inline GridEntity* CreateNearZoneSurvivor(GridManager& grid, const platform::Vector3& at,
                                          const char* name = "Survivor") {
    platform::GameObject* object = platform::GameObject::Create(name);
    object->SetActive(false);
    object->transform()->SetPosition(at);
    object->AddComponent<Survivor>();
    auto* zone = object->AddComponent<GridEntity>();
    zone->SetType(EntityType::Player);
    object->SetActive(true);
    platform::Engine::RunFrames(1, 0.02f);
    grid.RegisterNearZoneOwner(zone);
    platform::Engine::RunFrames(1, 0.02f);
    return zone;
}

// Moves a near-zone survivor and lets its zone follow.
inline void MoveNearZoneSurvivor(GridEntity& zone, const platform::Vector3& at, int frames) {
    zone.transform()->SetPosition(at);
    zone.CheckGridPosition();
    platform::Engine::RunFrames(frames, 0.02f);
}

// A zombie that strikes with claws, as files a fixture writes under its
// folder (`write(path, text)`): the template "Biter" (its brain's weapon
// "Claws"; a strike sequence "EnemyMeleeAttack" playing the action
// "MeleeAttackAction" with the one attack "attacks/Swipe", a 1 s swipe that
// hurts from 0.2 to 0.6 s within 2 m) and the definitions under
// "definitions", which the fixture reads as its definitions folder.
template <class Write>
void WriteBitingZombie(Write&& write) {
    write("definitions/stats/MeleeAttackSpeed.json",
          R"({ "type": "ActorStatSO", "m_actorStatType": "MeleeAttackSpeed" })");
    write("definitions/attacks/SwipeAnim.json", R"({ "type": "MeleeAttackAnimationSO",
        "m_attackDurationSecs": 1, "m_damageStartSecs": 0.2, "m_damageEndSecs": 0.6 })");
    write("definitions/attacks/Swipe.json", R"({ "type": "MeleeAttackSO",
        "m_animationSO": "attacks/SwipeAnim", "m_damageArc": 120, "m_maxAttackDistance": 2 })");
    write("templates/Claws.json", R"({ "name": "Claws", "components": [
        { "type": "MeleeWeapon", "m_damageType": "Melee", "m_comboAttacks": ["attacks/Swipe"] } ] })");
    write("templates/MeleeAttackAction.json",
          R"({ "name": "Attack", "components": [ { "type": "MeleeAttackAction" } ] })");
    write("templates/EnemyMeleeAttack.json", R"({ "name": "EnemyMeleeAttack",
        "components": [ { "type": "EnemyMeleeAttackSequence", "sequenceType": "MeleeWeapon",
          "sequencePriority": "Priority3",
          "m_attackStep": { "m_meleeAttackActionPrefab": "MeleeAttackAction" } } ] })");
    write("templates/Biter.json", R"({ "name": "Zombie", "components": [
        { "type": "ServerEntity" },
        { "type": "ActorStatModule", "m_actorStats": [
            { "m_actorStatSo": "stats/MeleeAttackSpeed", "m_baseValue": 1 } ] },
        { "type": "NPCBrain", "m_doDamageTo": ["Player"], "m_weapon": "Claws" },
        { "type": "NPCMovementController" },
        { "type": "ActionControllerPlayer" },
        { "type": "SequencePlayer", "sequenceTemplates": ["EnemyMeleeAttack"] },
        { "type": "ActorStateSwitcher" } ] })");
}

}  // namespace game::testing
