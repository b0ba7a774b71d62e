// One engine frame of a match's survivors: one local survivor driven by the
// input mapping, walking and swinging a machete in a combo loop with a
// charged swing between rounds, and remote copies that replay it the way a
// realtime match feeds them: each frame the local survivor's sequence state
// block, as its networked entity writes it, is read by every copy's state
// switcher, and the copies move along a recorded movement stream through the
// realtime override. Each survivor has its input, movement controller, speed
// module, stopping power, animator, animator helper, state switcher and
// item sequence.
// Reported as the time of one survivor's share of a frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "actors/actions/ActionContainer.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "actors/stats/ActorAnchorModule.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "camera_hud/PlayerUI.h"
#include "combat/DamageManager.h"
#include "combat/ItemSequenceParam.h"
#include "combat/MeleeWeapon.h"
#include "combat/PlayerMeleeWeaponSequence.h"
#include "core/input/InputActions.h"
#include "core/input/InputController.h"
#include "core/pools/AssetLoader.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/InventoryItemData.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/IKSolvers.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/Input.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Engine.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "realtime/ServerEntity.h"

namespace {

using namespace game;
using platform::Vector3;

// Both the combo timings below and the seconds in the attack data are tied together by this step:
// at 60 frames a second, 24 frames are 0.4 s and 54 frames are 0.9 s. Changing it shifts every tap
// against the swing's combo window.
constexpr float kFrame = 1.0f / 60.0f;
// With the local survivor this makes 21 in the scene, the number the per-survivor time is divided
// by.
constexpr int kRemoteCopies = 20;
// Equal to the attack loop's length, so a given frame of the attack loop always meets the same
// recorded direction, and one warm-up loop ends where both begin again.
constexpr int kStreamLength = 240;  // four seconds of recorded movement
// The attack button's loop, in frames: four taps 0.4 s apart chain the
// combo, then a 0.9 s hold charges and its release swings the charged
// attack, which has ended before the loop starts again.
constexpr int kAttackLoop = 240;
constexpr int kTapInterval = 24;
// The tap part of the loop spans 4 * 24 = 96 frames and has to end before kHoldStart, otherwise
// the last tap and the hold would merge into one press.
constexpr int kTaps = 4;
// The button is up from frame 73 to 109, so the hold begins as a fresh press.
constexpr int kHoldStart = 110;
// First frame with the button up again. The hold covers frames 110 to 163, 54 frames or 0.9 s,
// which lies between the charged attack's thresholds of 0.5 and 1 s. The 76 frames left in the
// loop are about 1.27 s, longer than the 1 s swing.
constexpr int kHoldEnd = 164;

// A path relative to the bench's content folder and the text to write there. Both point at string
// literals, so nothing has to own them.
struct File {
    const char* path;
    const char* text;
};

// The survivor with its item sequences (its stats are set from code), its
// animator controller with the fourteen layers the animator helper addresses,
// its bones with the item anchors, and its machete:
// A 1 s swing with damage in [0.2, 0.4] and a combo window of [0.3, 0.6], the
// next combo at 0.5; two combo attacks and a charged attack of 0.5 to 1 s.
const File kFiles[] = {
    {"controllers/Survivor.json", R"({
  "parameters": [ { "name": "ZVelocity", "type": "Float" },
                  { "name": "XVelocity", "type": "Float" },
                  { "name": "Moving", "type": "Bool" },
                  { "name": "Aiming", "type": "Bool" },
                  { "name": "AimTurn", "type": "Bool" },
                  { "name": "AimTurnSelector", "type": "Int" },
                  { "name": "SpeedMultiplier", "type": "Float", "default": 1 },
                  { "name": "MeleeAttackSpeed", "type": "Float", "default": 1 },
                  { "name": "Crouching", "type": "Float" } ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true },
                  { "name": "Locomotion", "length": 1, "loop": true },
                  { "name": "Swing", "length": 1 }, { "name": "Charge", "length": 1 } ] },
              { "name": "RifleMovement", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true } ] },
              { "name": "PistolMovement", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true } ] },
              { "name": "BowMovement", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true } ] },
              { "name": "ThrowableMovement", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true } ] },
              { "name": "UpperBodyRangedWeapons", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true } ] },
              { "name": "MeleeOneHand", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true } ] },
              { "name": "MeleeTwoHanded", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true } ] },
              { "name": "MeleeSpear", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true } ] },
              { "name": "HitLightAdditive", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true } ] },
              { "name": "HitLight", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true } ] },
              { "name": "HitKnockBack", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true } ] },
              { "name": "LeftHand", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true } ] },
              { "name": "UpperBodyAllBones", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true } ] } ] })"},
    {"definitions/stats/Damage.json",
     R"({ "type": "ActorStatSO", "m_actorStatType": "Damage", "m_maxValue": 1000 })"},
    {"definitions/stats/Durability.json",
     R"({ "type": "ActorStatSO", "m_actorStatType": "Durability", "m_maxValue": 1000 })"},
    {"definitions/stats/StoppingPower.json",
     R"({ "type": "ActorStatSO", "m_actorStatType": "StoppingPower", "m_maxValue": 1000 })"},
    {"definitions/anim/Swing.json", R"({ "type": "MeleeAttackAnimationSO",
        "m_attackDurationSecs": 1, "m_damageStartSecs": 0.2, "m_damageEndSecs": 0.4,
        "m_comboWindowStartTime": 0.3, "m_comboWindowEndTime": 0.6,
        "m_nextComboStartTime": 0.5, "m_animatorStateName": "Swing",
        "m_attackDir": "Center" })"},
    {"definitions/attacks/Second.json", R"({ "type": "MeleeAttackSO",
        "m_animationSO": "anim/Swing", "m_damageArc": 120, "m_maxAttackDistance": 2 })"},
    {"definitions/attacks/First.json", R"({ "type": "MeleeAttackSO",
        "m_animationSO": "anim/Swing", "m_damageArc": 120, "m_maxAttackDistance": 2,
        "m_comboAttack": "attacks/Second" })"},
    {"definitions/attacks/Charged.json", R"({ "type": "ChargedAttackSO",
        "m_animationSO": "anim/Swing", "m_damageArc": 120, "m_maxAttackDistance": 2,
        "m_minDamageTimeThreshold": 0.5, "m_maxDamageTimeThreshold": 1,
        "m_toChargeAnimatorStateName": "Charge",
        "m_comboAttack1AnimTimeOffsetWhenChargeFails": 0.25 })"},
    {"definitions/items/Machete.json", R"({ "type": "MeleeWeaponSO",
        "m_id": "MeleeSlashOnehandMachete", "m_category": "Weapon", "m_maxStackPerSlot": 1,
        "m_slotType": "MainWeapon", "m_weaponType": "Melee", "m_subType": "Knife",
        "m_itemTemplate": "templates/Machete", "m_serializableActorStats": [
            { "m_actorStatSo": "stats/Damage", "m_baseValue": 10 },
            { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 1 },
            { "m_actorStatSo": "stats/Durability", "m_baseValue": 100 } ] })"},
    {"templates/Machete.json", R"({ "name": "Machete", "components": [
  { "type": "ActorStatModule" },
  { "type": "MeleeWeapon", "m_inventoryItemSO": "items/Machete",
    "m_damageType": "Melee", "m_hitType": "Slash", "m_playerAnimationLayer": "MeleeOneHand",
    "m_playerBaseAnimationLayer": "Base", "m_comboAttacks": ["attacks/First", "attacks/Second"],
    "m_chargedAttack": "attacks/Charged" } ] })"},
    {"templates/MeleeSequence.json", R"({ "name": "MeleeSequence", "components": [ {
  "type": "PlayerMeleeWeaponSequence", "sequenceType": "MeleeWeapon",
  "sequencePriority": "LowestPriority1",
  "m_attackSteps": [ { "m_meleeAttackActionPrefab": "MeleeAttackAction" },
                     { "m_meleeAttackActionPrefab": "MeleeAttackAction" } ],
  "m_chargingStep": { "m_brakingTime": 0.5 },
  "m_chargedAttackStep": { "m_meleeAttackActionPrefab": "MeleeAttackAction" },
  "m_meleeThrowStep": { "m_meleeThrowActionPrefab": "MeleeThrowAction" } } ] })"},
    {"templates/MeleeAttackAction.json",
     R"({ "name": "Attack", "components": [ { "type": "MeleeAttackAction" } ] })"},
    {"templates/MeleeThrowAction.json",
     R"({ "name": "Throw", "components": [ { "type": "MeleeThrowAction" } ] })"},
    {"templates/Survivor.json", R"({ "name": "Survivor", "components": [
  { "type": "Rigidbody", "useGravity": false },
  { "type": "CapsuleCollider" },
  { "type": "Animator", "controller": "Survivor" },
  { "type": "AnimationNotifier" },
  { "type": "AimIK" },
  { "type": "ActorAnchorModule" },
  { "type": "ActorStatModule" },
  { "type": "StoppingPowerController" },
  { "type": "HumanControllerMovementSpeed" },
  { "type": "HumanAnimatorHelper" },
  { "type": "InputController" },
  { "type": "HumanController" },
  { "type": "ActionControllerPlayer" },
  { "type": "EquipmentHelper" },
  { "type": "SequencePlayer", "sequenceTemplates": ["MeleeSequence"] },
  { "type": "ActorStateSwitcher" },
  { "type": "AliveEntity" },
  { "type": "Survivor", "m_doDamageTo": ["Zombie"] } ],
  "children": [ { "name": "Hips", "children": [
      { "name": "RightHand", "components": [
          { "type": "ActorAnchor", "m_actorAnchorType": "RightHand" } ] },
      { "name": "LeftHand", "components": [
          { "type": "ActorAnchor", "m_actorAnchorType": "LeftHand" } ] },
      { "name": "BackSecondaryWeapon", "components": [
          { "type": "ActorAnchor", "m_actorAnchorType": "BackSecondaryWeapon" } ] },
      { "name": "HipSecondaryWeapon", "components": [
          { "type": "ActorAnchor", "m_actorAnchorType": "HipSecondaryWeapon" } ] },
      { "name": "BackpackAnchor", "components": [
          { "type": "ActorAnchor", "m_actorAnchorType": "BackpackAnchor" } ] },
      { "name": "AimTransformLeftHand", "components": [
          { "type": "ActorAnchor", "m_actorAnchorType": "AimTransformLeftHand" } ] } ] } ] })"},
};

// The bench's content, written into a folder of its own.
class BenchContent {
public:
    // The templates folder in force is remembered before the body replaces it, because the
    // destructor puts it back. The other two folders are restored to fixed paths instead.
    BenchContent() : m_templatesFolder(platform::ObjectTemplate::TemplatesFolder()) {
        // The process id in the name keeps two benches running at the same time from writing into,
        // or deleting, each other's folder.
        m_root = std::filesystem::temp_directory_path() /
                 ("survivor_bench_" + std::to_string(::getpid()));
        // Each entry brings its own subfolder, so the parent is created first; a folder that
        // already exists is no error. The stream is a temporary that closes at the end of its
        // statement, so every file is complete before the loaders are pointed at them.
        for (const File& file : kFiles) {
            const std::filesystem::path path = m_root / file.path;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << file.text;
        }
        // The three loaders resolve names below these folders: the controller "Survivor" in the
        // survivor template belongs to controllers, "anim/Swing" to definitions and
        // "MeleeSequence" to templates. All three must be set before the first load or
        // Instantiate.
        platform::AnimatorController::SetFolder(m_root / "controllers");
        platform::AssetDatabase::SetDefinitionsFolder(m_root / "definitions");
        platform::ObjectTemplate::SetTemplatesFolder(m_root / "templates");
    }
    // Drops what was loaded from the bench's folder and points the loaders back, then deletes the
    // folder. The caches are cleared because a later user asking for "Survivor" or "items/Machete"
    // must not be handed the bench's version.
    ~BenchContent() {
        platform::ObjectTemplate::ClearCache();
        platform::ObjectTemplate::SetTemplatesFolder(m_templatesFolder);
        platform::AssetDatabase::Reset();
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::Addressables::Reset();
        // The overload with an error code reports a failed delete instead of throwing; an
        // exception leaving a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

private:
    std::filesystem::path m_templatesFolder;
    std::filesystem::path m_root;
};

// The speed stats every survivor reads, and its melee attack speed; they
// outlive the survivors.
class SpeedStats {
public:
    // Fills one definition and one base value per stat. The table has eight rows and m_definitions
    // has eight slots, so a new row needs a larger array as well.
    SpeedStats() {
        const std::pair<ActorStatTypes, float> values[] = {
            {ActorStatTypes::Speed, 4.0f},
            {ActorStatTypes::MovSpeedWhileAiming, 3.0f},
            {ActorStatTypes::MoveBackwardSpeedWhileAiming, 2.0f},
            {ActorStatTypes::CrouchSpeed, 2.5f},
            {ActorStatTypes::SprintSpeed, 6.0f},
            {ActorStatTypes::GeneralSpeedModifier, 1.0f},
            {ActorStatTypes::StoppingPowerResistance, 1.0f},
            {ActorStatTypes::MeleeAttackSpeed, 1.0f},
        };
        for (size_t i = 0; i < std::size(values); ++i) {
            // The definitions are built in code rather than loaded, so only the two fields set
            // here differ from a default ActorStatSO. The maximum of 1000 lies far above every
            // base value in the table.
            m_definitions[i].m_actorStatType = values[i].first;
            m_definitions[i].m_maxValue = 1000.0f;
            // The stat entry points into m_definitions. A copied or moved SpeedStats would still
            // point at the definitions of the object it came from, so the bench makes one and
            // passes it by reference.
            m_stats.push_back({&m_definitions[i], values[i].second});
        }
    }
    // Hands out the address of the member itself; it is valid only as long as this object lives.
    const std::vector<SerializableActorStats>* Stats() const { return &m_stats; }

private:
    // A fixed array, so the addresses stored in m_stats do not change while the entries are added.
    std::array<ActorStatSO, 8> m_definitions;
    std::vector<SerializableActorStats> m_stats;
};

// Pointers into one survivor's components, without ownership. The sequence stays null for a remote
// copy, and also for the local survivor if the sequence that runs is not the melee one.
struct BenchSurvivor {
    HumanController* controller = nullptr;
    ActorStateSwitcher* switcher = nullptr;
    PlayerMeleeWeaponSequence* sequence = nullptr;
};

// Instantiates the template and wires its components by hand, in dependency order: stats first,
// then input before the controller that takes it, anchors before the equipment helper, and the
// state switcher last. Local and remote survivors share all of this; only the local one goes on to
// receive a weapon and a default state.
BenchSurvivor MakeSurvivor(const SpeedStats& stats, bool local, int index) {
    platform::GameObject* go = platform::Instantiate("Survivor");
    go->SetName("Survivor " + std::to_string(index));
    // Survivors stand in a row 3 units apart: index 0 at x = 0 and index 20 at x = 60.
    go->transform()->SetPosition(Vector3(static_cast<float>(index) * 3.0f, 0.0f, 0.0f));
    go->GetComponent<ActorStatModule>()->Initialize(stats.Stats(), nullptr);
    auto* survivor = go->GetComponent<Survivor>();
    // The local flag goes to three places, the survivor, its entity and its input, and they have
    // to agree for one survivor to be driven by the mapping and the others by the recorded data.
    survivor->SetIsLocalPlayer(local);
    auto* entity = go->GetComponent<ServerEntity>();
    entity->SetIsManagedLocally(local);
    // Ids start at 1 and are unique: the local survivor gets 1 and the last of the twenty copies
    // 21.
    entity->SetServerId(index + 1);
    auto* input = go->GetComponent<InputController>();
    auto* controller = go->GetComponent<HumanController>();
    input->Initialize(local, go->transform(), nullptr, 0);
    // Matches the template's rigidbody, which has useGravity off as well.
    controller->SetApplyGravity(false);
    controller->Initialize(input, nullptr, go->GetComponent<platform::Rigidbody>(), nullptr);
    auto* anchors = go->GetComponent<ActorAnchorModule>();
    // The anchors are looked up among the template's child bones before the equipment helper is
    // given the module, since the helper works with the hand and back anchors found here.
    anchors->FindAnchors();
    go->GetComponent<EquipmentHelper>()->Initialize(go->GetComponent<HumanAnimatorHelper>(),
                                                    anchors, go->GetComponent<platform::AimIK>());
    auto* switcher = go->GetComponent<ActorStateSwitcher>();
    switcher->Initialize(go);
    BenchSurvivor result{controller, switcher, nullptr};
    if (!local) {
        // Turns on the override, so that the direction set on the controller every frame is what
        // moves this copy. It leaves without a weapon: the machete comes to it through the
        // sequence state it reads later.
        controller->ToggleServerOverrideDirection(true);
        return result;
    }
    // The local survivor holds its machete; the sequence binds the object
    // already in its hand and plays as the default state.
    auto* weapon = platform::Instantiate("Machete")->GetComponent<MeleeWeapon>();
    // The weapon gets its owner and its item data before it is equipped, so it is complete by the
    // time the equipment helper takes it over.
    weapon->SetOwner(survivor);
    auto stack = std::make_shared<InventoryItemData>();
    weapon->SetItemData(stack);
    go->GetComponent<EquipmentHelper>()->EquipPrimaryItem(weapon);
    auto param = std::make_shared<ItemSequenceParam>();
    // The parameter carries the same stack object as the weapon in the hand, so the sequence and
    // the weapon share one inventory entry instead of two equal ones.
    param->OverrideParams(SequenceTypes::MeleeWeapon, ItemIds::MeleeSlashOnehandMachete, stack);
    switcher->SetDefaultState(param);
    // The cast yields null if no sequence runs or a different one does. The warm-up loop checks
    // for that and turns it into a benchmark error.
    result.sequence = dynamic_cast<PlayerMeleeWeaponSequence*>(switcher->RunningSequence());
    return result;
}

// The movement a remote copy receives: a slow circle, one direction a frame.
std::vector<Vector3> RecordedStream() {
    // Entry i points at the angle 360 * i / 240 degrees, so the direction turns by 1.5 degrees a
    // frame: entry 0 is (1, 0, 0) and entry 60 about (0, 0, 1). Every entry has length 1, and the
    // last lies one step before the first, so the stream repeats without a jump.
    std::vector<Vector3> stream;
    for (int i = 0; i < kStreamLength; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kStreamLength;
        stream.emplace_back(std::cos(angle), 0.0f, std::sin(angle));
    }
    return stream;
}

// Tells whether the attack button is down in a frame, which must not be negative. The pattern
// depends only on the frame's place in the loop: frame 264 gives t = 24 and is a tap, like frame
// 24.
bool AttackHeld(int frame) {
    const int t = frame % kAttackLoop;
    // The end is exclusive: t = 163 is still held, t = 164 is the release that lets the charged
    // swing go.
    if (t >= kHoldStart && t < kHoldEnd)
        return true;
    // A tap is down for a single frame, so the next frame releases it and the following tap counts
    // as a new press. The first test stops the taps at t = 72; without it 96 and later multiples
    // of 24 would press too.
    return t < kTaps * kTapInterval && t % kTapInterval == 0;
}

// Builds the whole scene, plays one attack loop to prove that the fight works, and only then times
// the frames. The benchmark library may call this function several times with growing iteration
// counts, so each call starts from a reset engine and input and leaves them reset.
void BM_SurvivorFrame(benchmark::State& state) {
    // The mute is global, so each way out of this function has to lift it again.
    platform::Debug::SetMuted(true);
    platform::Engine::Reset();
    platform::Input::Reset();
    {
        // Declared before everything that loads from it or reads the stats. The block's end
        // destroys the stats first and the content folder last.
        BenchContent content;
        const SpeedStats stats;
        // Remote copies, told only the machete's id, find its template
        // through the item database and load the object with the asset loader.
        const auto* machete = platform::AssetDatabase::Load<GameItemSO>("items/Machete");
        // Checked before any object is created, so this early return only has to lift the mute;
        // the content folder is removed by its destructor.
        if (machete == nullptr) {
            platform::Debug::SetMuted(false);
            state.SkipWithError("the bench's machete item does not load");
            return;
        }
        // A flat collider 500 by 500 units; the row of survivors takes up only 60 units along x.
        platform::GameObject::Create("Ground")->AddComponent<platform::BoxCollider>()->SetSize(
            Vector3(500.0f, 0.1f, 500.0f));
        // The scene-wide services share one object and exist before the first survivor is made.
        platform::GameObject* managers = platform::GameObject::Create("SceneManagers");
        managers->AddComponent<ActionContainer>();
        managers->AddComponent<DamageManager>();
        managers->AddComponent<AssetLoader>();
        auto* database = managers->AddComponent<ItemDatabase>();
        // The database gets its items before Init, which then has the machete to work with. It is
        // the only item, so it is also the only id a copy can look up.
        database->SetItems({machete});
        database->Init();
        // The melee button is read only while the gameplay HUD is shown.
        platform::GameObject::Create("HUD")->AddComponent<PlayerUI>();
        // The frame step keeps this reference and writes the stick and button into it, so the
        // input system is not reset until the measurement is over.
        platform::InputPlayer& mapping = platform::Input::AddPlayer(0);
        const BenchSurvivor local = MakeSurvivor(stats, true, 0);
        std::vector<BenchSurvivor> remotes;
        // Starts at 1 because index 0, with its place in the row and its server id, belongs to the
        // local survivor.
        for (int i = 1; i <= kRemoteCopies; ++i)
            remotes.push_back(MakeSurvivor(stats, false, i));
        const std::vector<Vector3> stream = RecordedStream();
        // Kept outside the frame step so its memory is reused: clearing a vector keeps its
        // capacity, and once it has grown to the size of a state block the frames stop allocating
        // for it.
        std::vector<uint8_t> block;

        // Runs on from the warm-up into the measurement. The warm-up uses frames 0 to 239, so the
        // first timed frame is 240, again the start of the attack loop and of the stream.
        int frame = 0;
        // The stick swings slowly from side to side and the attack button
        // follows its loop; remote copies take the next recorded direction
        // and the local survivor's sequence state of the frame, as the
        // entity sync hands them over.
        auto step = [&] {
            // One full swing of the stick takes 2 * pi / 0.05, about 126 frames or 2.1 s. The
            // forward axis stays at 1, so the survivor never stops walking.
            const float swing = std::sin(static_cast<float>(frame) * 0.05f);
            mapping.SetAxis(InputActions::Move_Horizontal_Action, swing);
            mapping.SetAxis(InputActions::Move_Vertical_Action, 1.0f);
            mapping.SetButton(InputActions::Melee_Attack_Action, AttackHeld(frame));
            // The modulo lets the measurement run for any number of frames on 240 recorded
            // directions.
            const Vector3& direction = stream[static_cast<size_t>(frame % kStreamLength)];
            for (const BenchSurvivor& remote : remotes)
                remote.controller->SetOverrideMovementDirection(direction);
            // Inputs and directions are set before the frame runs so that it acts on them. The
            // state block is written afterwards and therefore holds the step reached in this
            // frame; the copies read it at once but animate it in the next one.
            platform::Engine::RunFrame(kFrame);
            // Empties the block so it holds this frame's state alone and the copies do not read
            // the previous one.
            block.clear();
            platform::BinaryWriter writer(block);
            local.switcher->WriteSequenceState(writer);
            for (const BenchSurvivor& remote : remotes) {
                // Every copy gets its own reader, because reading moves the position forward; each
                // has to begin at the block's first byte.
                platform::BinaryReader reader{std::span<const uint8_t>(block)};
                remote.switcher->ReadSequenceState(reader);
            }
            ++frame;
        };

        // One loop outside the measurement: the copies load their machetes,
        // and a bench whose survivors do not fight measures nothing.
        int attackFrames = 0;
        // Counts the frames in which all copies are at the local survivor's step, out of those in
        // which it has a step at all.
        int followedFrames = 0;
        for (int i = 0; i < kAttackLoop; ++i) {
            step();
            // Leaves with attackFrames at 0, which the check after the loop reports as an error.
            if (local.sequence == nullptr)
                break;
            const int localStep = local.sequence->StepIndex();
            // A negative index means that no step is running, so there is nothing for the copies
            // to follow in this frame.
            if (localStep < 0)
                continue;
            ++attackFrames;
            bool followed = true;
            for (const BenchSurvivor& remote : remotes) {
                BaseSequence* running = remote.switcher->RunningSequence();
                // A single copy without a sequence or at another step spoils the frame. The null
                // test comes before StepIndex, so a copy that has not started its sequence yet is
                // not dereferenced.
                followed = followed && running != nullptr && running->StepIndex() == localStep;
            }
            followedFrames += followed ? 1 : 0;
        }
        // Half the frames are enough, which leaves room for the start, when the copies are still
        // loading. With 181 attack frames, 90 followed ones pass and 89 do not. The test for 0 is
        // needed separately, since 0 < 0 would let a bench without any attack through.
        if (attackFrames == 0 || followedFrames < attackFrames / 2) {
            state.SkipWithError("the local survivor does not attack or its copies do not follow");
        } else {
            // Nothing but the frame step is inside the timed loop; scene, warm-up and checks stay
            // out of the figure.
            for (auto _ : state)
                step();
        }
        // The rate flag divides iterations * 21 by the elapsed time and the invert flag turns that
        // over. If 1000 frames take 84 ms, 84 ms / 21000 gives 4 us per survivor.
        const double survivors = 1 + kRemoteCopies;
        // Seconds per survivor and frame; printed with its SI prefix ("3.8us").
        state.counters["time_per_survivor"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * survivors,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        // Taken from the warm-up loop, not from the timed frames: 180 frames with a running step
        // out of 240 show as 75.
        state.counters["attack_frames_pct"] = 100.0 * attackFrames / kAttackLoop;
        // Comes before the end of the block, while the stats and the content folder that the
        // scene's objects refer to still exist.
        platform::Engine::Reset();
    }
    // The mapping was used by the frame step, so the input is reset only after that step has gone
    // out of scope.
    platform::Input::Reset();
    platform::Debug::SetMuted(false);
}
// The time column shows a whole frame with all 21 survivors; the counter holds the share of one.
BENCHMARK(BM_SurvivorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
