// The survivor's fighting played headless on the shared survivor level, with
// a game UI (HUD and death window), a local save on disk and the level's
// mission: a machete equipped from the inventory swinging combos at a
// zombie, hits by their force, and the survivor killed alone or beside a
// living squad mate: the downed popup's countdown and give-up, and the death
// window's time alive and way back to the city.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimationNotifier.h"
#include "actors/actions/AnimatorHelper.h"
#include "combat/DamageManager.h"
#include "combat/DamageSequence.h"
#include "combat/DeathSequence.h"
#include "combat/DeathWindow.h"
#include "combat/DyingPopup.h"
#include "combat/MeleeWeapon.h"
#include "combat/PlayerMeleeWeaponSequence.h"
#include "combat/ZombieDamageTarget.h"
#include "core/pools/AssetLoader.h"
#include "creatures/RandomSpawnPointGenerator.h"
#include "flow/GameController.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "platform/animation/Animator.h"
#include "platform/io/Application.h"
#include "platform/io/BinaryStream.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "player/EquipmentHelper.h"
#include "player/SurvivorPlayFixture.h"
#include "presentation/PostProcessingSettings.h"
#include "realtime/ServerEntity.h"
#include "save/LocalFileSaveGameProvider.h"
#include "save/SaveGameManager.h"
#include "save/SerializationExt.h"
#include "ui/GameUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"
#include "world_map/MissionConfig.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;
using States = PlayerDamageTarget::PlayerDeathStates;

// Something to carry: a body with nothing on it is no body.
class Apple : public ConsumableSO {
public:
    Apple() {
        m_id = ItemIds::Apple;
        m_slotType = InventorySlotType::UsableItem;
        // The limit of 10 leaves room for the stack of three that PlayLevel puts into the bag.
        m_maxStackPerSlot = 10;
    }
};

// The machete as the item database knows it; its object comes from the
// "Machete" template.
class MacheteItem : public MeleeWeaponSO {
public:
    MacheteItem() {
        m_id = ItemIds::MeleeSlashOnehandMachete;
        m_category = ItemCategories::Weapon;
        m_slotType = InventorySlotType::MainWeapon;
        m_weaponType = WeaponType::Melee;
        // The reference has to match the file templates/Machete.json that SetUp writes, or
        // equipping finds no weapon object to bind.
        m_itemTemplate = platform::AssetReference("templates/Machete");
    }
};

// The survivor's locomotion, the swing and the downed states.
std::string FightController() {
    // The arguments are JSON fragments spliced into the fixture's controller, so the leading comma
    // of the last one matters: it continues a list that already has an entry. The added layer is
    // the one the tests read as index 1 and kHitReactions names in m_hitLayer. The state name
    // "Swing" must stay equal to m_animatorStateName in the swing definition.
    return testing::SurvivorController(
        R"({ "name": "MeleeAttackSpeed", "type": "Float", "default": 1 },
                  { "name": "Hit", "type": "Trigger" },
                  { "name": "HitDirection", "type": "Int" })",
        R"({ "name": "Swing", "length": 1 }, { "name": "Charge", "length": 1 },
                  { "name": "Dying Idle", "length": 1, "loop": true },
                  { "name": "Dying to Die", "length": 1 })",
        "", R"(,
              { "name": "Hit Additive", "blending": "Additive", "defaultState": "Empty",
                "states": [ { "name": "Empty", "length": 1, "loop": true } ] })");
}

// The flinch of a light additive hit, on the additive hit layer: held 0.5 s,
// then faded out over 0.3 s.
constexpr const char* kHitReactions = R"({ "assets": [
  { "id": "Flinch", "type": "HitReactionParamsSO", "m_hitLayer": 1, "m_maxLayerWeight": 1,
    "m_timeToStartWeightingOff": 0.5, "m_timeToWeightOffLayer": 0.3 } ] })";

// One definition file: the key is both its path under definitions/ without the extension and the
// name other definitions use for it, as "attacks/First" does when it names "anim/Swing" and
// "attacks/Second". Renaming a key means changing those references too.
struct Definition {
    const char* key;
    const char* body;
};
// A 1 s swing: damage in [0.2, 0.4], combo window [0.3, 0.6], next combo at
// 0.5; two combo attacks linked 1 -> 2.
const Definition kMeleeDefinitions[] = {
    {"stats/StoppingPower", R"({ "type": "ActorStatSO", "m_actorStatType": "StoppingPower" })"},
    {"anim/Swing", R"({ "type": "MeleeAttackAnimationSO", "m_attackDurationSecs": 1,
        "m_damageStartSecs": 0.2, "m_damageEndSecs": 0.4, "m_comboWindowStartTime": 0.3,
        "m_comboWindowEndTime": 0.6, "m_nextComboStartTime": 0.5,
        "m_animatorStateName": "Swing", "m_attackDir": "Center" })"},
    {"attacks/Second", R"({ "type": "MeleeAttackSO", "m_animationSO": "anim/Swing",
        "m_damageArc": 120, "m_maxAttackDistance": 2 })"},
    {"attacks/First", R"({ "type": "MeleeAttackSO", "m_animationSO": "anim/Swing",
        "m_damageArc": 120, "m_maxAttackDistance": 2, "m_comboAttack": "attacks/Second" })"},
};

// The order of m_comboAttacks gives the step index the combo test reads: 0 is the first attack, 1
// the second. Both attacks use the same swing and the same weapon stats, so they should take equal
// health from the zombie, which that test compares.
constexpr const char* kMachete = R"({ "name": "Machete", "components": [
  { "type": "ActorStatModule", "m_actorStats": [
      { "m_actorStatSo": "stats/Damage", "m_baseValue": 10 },
      { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 1 } ] },
  { "type": "MeleeWeapon", "m_damageType": "Melee", "m_hitType": "Slash",
    "m_playerBaseAnimationLayer": "Base",
    "m_comboAttacks": ["attacks/First", "attacks/Second"] } ] })";

// The fixture's survivor with what being killed needs: its death controller
// and the death behaviour on its sequence player.
std::string FightingSurvivor() {
    // The three sequence template names must match templates that exist when the survivor is
    // created. SetUp writes Death.json and Hit.json itself and leaves the melee sequence to
    // WriteMeleeSequence.
    std::string text = testing::WithSequencePlayer(testing::kSurvivor,
                                                   R"({ "type": "DeathController" },
    { "type": "AnimationNotifier" },
    { "type": "AnimatorHelper" },
    { "type": "ActionControllerPlayer" },
    { "type": "SequencePlayer", "sequenceTemplates": ["Death", "Hit", "MeleeSequence"] })");
    const std::string feedback = R"({ "type": "HitFeedbackController" })";
    // The search text must appear in the fixture's survivor exactly as written, spaces included.
    // If it doesn't, find returns npos and replace throws std::out_of_range, so a changed fixture
    // stops the test in SetUp instead of leaving the survivor without its flinch.
    text.replace(text.find(feedback), feedback.size(),
                 R"({ "type": "HitFeedbackController",
      "m_hitReactionLightAdditive": { "m_hitReactionParams": "reactions/Flinch" } })");
    return text;
}

// A game UI with the player's HUD (whose buttons the input reads), the death
// window with its time alive and back-to-city button, the downed popup with
// its countdown and give-up button, and one other window to be closed.
constexpr const char* kUI = R"({ "name": "UI", "active": false,
  "components": [
    { "type": "GameUI", "m_uiLayers": [
        { "m_layerType": "Floating", "m_canvas": "Floating" },
        { "m_layerType": "Gameplay", "m_canvas": "Hud" },
        { "m_layerType": "WindowLevel1", "m_canvas": "Level1", "m_autoHide": true },
        { "m_layerType": "WindowLevel2", "m_canvas": "Level2", "m_autoHide": true } ],
      "m_dyingOverlay": "Dying" },
    { "type": "WindowManager" },
    { "type": "WindowDirectory", "m_windows": ["Options", "Death"] } ],
  "children": [
    { "name": "Floating", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ] },
    { "name": "Hud", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" },
                                    { "type": "PlayerUI" } ] },
    { "name": "Level1", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ] },
    { "name": "Level2", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ] },
    { "name": "Options", "components": [ { "type": "Window", "m_windowType": "OptionsWindow",
        "m_backgroundTypes": "None", "m_playOpenAndCloseSound": false } ] },
    { "name": "Death", "components": [ { "type": "DeathWindow",
        "m_backgroundTypes": "None", "m_playOpenAndCloseSound": false,
        "m_timeAliveValue": "TimeAlive", "m_backToCity": "BackToCity" } ],
      "children": [ { "name": "TimeAlive", "components": [ { "type": "Text" } ] },
                    { "name": "BackToCity", "components": [ { "type": "Image" },
                        { "type": "Button" }, { "type": "VantorButton" } ] } ] },
    { "name": "Dying", "active": false, "components": [ { "type": "DyingPopup",
        "m_circleBorderWithTime": "Circle", "m_timeLeftLabel": "TimeLeft",
        "m_dieNowButton": "DieNow" } ],
      "children": [ { "name": "Circle", "components": [ { "type": "Image" } ] },
                    { "name": "TimeLeft", "components": [ { "type": "Text" } ] },
                    { "name": "DieNow", "components": [ { "type": "Image" },
                        { "type": "Button" }, { "type": "VantorButton" } ] } ] } ] })";

// SetUp writes the files and sets the global state; a test then calls PlayLevel to bring the level
// to life. Until then saves, target and popup are null, and helpers such as KillSurvivor and
// PopupPart use them unchecked, so PlayLevel has to come first. A test that needs extra files,
// such as more scenes, writes them before that call.
class SurvivorFightPlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "persistent");
        platform::PlayerPrefs::DeleteAll();
        // The clock is pinned and moves only when a test sets or advances it; running frames
        // doesn't change it. One hour past the reference date leaves room for dates in the past: a
        // life begun 187 s ago still starts 3413 s after REF_DATE.
        platform::Clock::SetUtcNow(SerializationExt::REF_DATE.AddSeconds(3600));
        WriteFile("templates/Survivor Player.json", FightingSurvivor());
        WriteFile("templates/Death.json", R"({ "name": "Death", "components": [ {
            "type": "DeathSequence", "sequenceType": "Death",
            "sequencePriority": "Priority5" } ] })");
        WriteFile("templates/Hit.json", R"({ "name": "Hit", "components": [ {
            "type": "DamageSequence", "sequenceType": "Damage",
            "sequencePriority": "Priority4" } ] })");
        WriteFile("templates/UI.json", kUI);
        UseMainItemSlot();
        WriteLevelWithManagers(
            R"({ "type": "ActionContainer" }, { "type": "DamageManager" }, { "type": "AssetLoader" })");
        WriteFile("controllers/Survivor.json", FightController());
        WriteFile("definitions/reactions/reactions.json", kHitReactions);
        // The key "anim/Swing", for example, ends up in definitions/anim/Swing.json.
        for (const Definition& d : kMeleeDefinitions)
            WriteFile(std::string("definitions/") + d.key + ".json", d.body);
        WriteFile("templates/Machete.json", kMachete);
        WriteMeleeSequence();
        // Gravity is off and tilting is frozen, so the zombie neither drops nor topples from the
        // spot where Zombie() places it, and the distance to the survivor stays what the test
        // chose.
        WriteFile(
            "templates/Zombie.json",
            testing::ZombieTemplate(
                R"("useGravity": false, "constraints": ["FreezeRotationX", "FreezeRotationZ"])",
                0.3f, 100));
        WriteFile("templates/MeleeThrowAction.json",
                  R"({ "name": "Throw", "components": [ { "type": "MeleeThrowAction" } ] })");
        // ExpectFinalDeathSaved looks for the dead body under this same id, so the two strings
        // must change together.
        mission.m_missionId = "mission-1";
        mission.m_recoveryMode = DeadBodyRecoveryModeEnum::RecoverInLevel;
    }
    // The preferences, the clock and the data path are static and outlive the fixture object. Left
    // as they are, the pinned time and the test's save directory would carry over into the next
    // test in the same process.
    void TearDown() override {
        platform::PlayerPrefs::DeleteAll();
        platform::Clock::UseSystemClock();
        SurvivorPlayTest::TearDown();
        platform::Application::SetPersistentDataPath({});
    }

    // The level with its UI, its mission and the saves, then the survivor.
    void PlayLevel() {
        Play();
        // A failed ASSERT inside Play() returns from Play() alone. Without this check the set-up
        // would carry on with a level or survivor that may not exist.
        if (::testing::Test::HasFatalFailure())
            return;
        auto* database = GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetItems({&machete, &apple});
        database->Init();
        platform::GameObject* ui = platform::Instantiate("UI");
        ASSERT_NE(ui, nullptr);
        // The root of the UI template is inactive, so the instance has to be switched on before
        // its windows and popup can work.
        ui->SetActive(true);
        popup = ui->GetComponent<GameUI>()->DyingOverlay();
        ASSERT_NE(popup, nullptr) << "the UI's template names its dying overlay";
        platform::GameObject* level = GameObject::Create("Level");
        level->AddComponent<RandomSpawnPointGenerator>();
        level->AddComponent<LevelInitBootstrap>()->SetupContext(&mission, nullptr, false, true);
        // The body left by a final death is filed under a mission, so the level must really be
        // running this one before anybody is killed.
        ASSERT_EQ(LevelInitBootstrap::Active()->MissionConfig(), &mission);
        saves = GameObject::Create("Saves")->AddComponent<SaveGameManager>();
        // The provider is set before LoadGame so that the level loads and saves through the local
        // file, which SaveOnDisk later reads back.
        saves->SetLocalSaveGameProvider(&file);
        saves->LoadGame(false);
        target = survivor->GetComponent<PlayerDamageTarget>();
        ASSERT_NE(target, nullptr);
        Inventory* bag = nullptr;
        ASSERT_TRUE(player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, bag));
        // Three apples in the first bag slot give the dead body something to hold.
        // ExpectFinalDeathSaved checks that this same slot has been emptied.
        bag->GetSlot(0)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(&apple, 3, Rarity::None, 1.0f));
    }

    // A mate of the survivor's team, alive, registered with the game.
    SurvivorPlayer* AddMate() {
        // The mate joins the player's own team and gets full health. This is what turns a deadly
        // blow into the downed state: with a mate the survivor is Dying and can be revived,
        // without one the same blow leads straight to FinalDeath.
        SurvivorPlayer* mate = GameController::Instance()->RegisterNewPlayer(
            false, "Mate", "mate-1", 1, 0.0f, player->Team());
        mate->SetHealthNormalized(1.0f);
        return mate;
    }

    // A zombie's blow of `amount` with `force`.
    static Damage Blow(float amount, HitForceTypes force) {
        // Only the amount and the force differ from one blow to the next, so a different reaction
        // of the survivor can be put down to the force. The remaining arguments describe the same
        // plain melee hit from the front each time.
        return Damage(1, amount, DamageDoerTypes::RemoteDamageDoer, DamageGroups::All,
                      Vector3(0, 0, -1), DamageSourceTypes::MeleeWeapon, FXMaterials::Flesh,
                      FXHitTypes::Blunt, DeathType::Normal, AmputableOptionTypes::Separate, nullptr,
                      Vector3(), Vector3(0, 0, 1), amount, amount, AttackDirections::Left, force,
                      FXHitIntensities::Normal, DamageTypes::Melee, DeathHitPresetTypes::Generic,
                      false, 0.0f, 0.0f);
    }
    DamageSequence* Hurt() const {
        auto* switcher = survivor->GetComponent<ActorStateSwitcher>();
        auto* hurt = switcher != nullptr
                         ? dynamic_cast<DamageSequence*>(switcher->RunningSequence())
                         : nullptr;
        // A sequence that has stopped may still be the one the switcher names. Its running mode is
        // then None, and it counts as no hurt at all, which lets a test wait for the end of the
        // behaviour by waiting for null.
        return hurt != nullptr && hurt->RunningMode() != SequenceRunningModes::None ? hurt
                                                                                    : nullptr;
    }

    // A deadly blow from a zombie in front.
    void KillSurvivor() {
        // The survivor has 100 health, as the hit test shows when two blows of 5 leave 90, so 500
        // kills at once, also after a revive. The single frame that follows lets the death begin
        // while leaving the save's debounce almost untouched.
        Damage blow(1, 500, DamageDoerTypes::RemoteDamageDoer, DamageGroups::All, Vector3(0, 0, -1),
                    DamageSourceTypes::MeleeWeapon, FXMaterials::Flesh, FXHitTypes::Blunt,
                    DeathType::Normal, AmputableOptionTypes::Separate, nullptr, Vector3(),
                    Vector3(0, 0, 1), 500.0f, 500.0f, AttackDirections::Left, HitForceTypes::Light,
                    FXHitIntensities::Normal, DamageTypes::Melee, DeathHitPresetTypes::Generic,
                    false, 0.0f, 0.0f);
        ASSERT_TRUE(target->ApplyDamageFinal_(blow, true, true, true, false, false));
        Frames(1, kFrame);
    }

    // Unlike Hurt(), this also returns a death sequence that has stopped, so a caller who wants to
    // know whether it still runs must check RunningMode() as well.
    DeathSequence* Death() const {
        auto* switcher = survivor->GetComponent<ActorStateSwitcher>();
        return switcher != nullptr ? dynamic_cast<DeathSequence*>(switcher->RunningSequence())
                                   : nullptr;
    }

    // The record on disk, as the next start reads it.
    std::shared_ptr<SerializableGameData> SaveOnDisk() {
        std::shared_ptr<SerializableGameData> read;
        // A new provider reads the file, so data held in memory by the game's own provider can't
        // pass for a written save.
        LocalFileSaveGameProvider reader;
        // The callback writes to a local variable by reference, so it has to run before LoadGame
        // returns. When the load fails, the result stays null.
        reader.LoadGame(
            [&](bool ok, std::shared_ptr<SerializableGameData> record) {
                if (ok)
                    read = std::move(record);
            },
            false);
        return read;
    }

    // Waits out the final death's debounced save and checks what the player
    // is left with: no window but the death window, the body in the save.
    void ExpectFinalDeathSaved() {
        // Call this as soon as the final death is reached, because the first checks need the save
        // to be still waiting. The debounce runs on frame time, not on the pinned clock: with
        // frames of 0.02 s the save is still pending after 5 frames (0.1 s) and has to be written
        // after 12 (0.24 s).
        EXPECT_EQ(target->State(), States::FinalDeath);
        EXPECT_TRUE(saves->HasPendingSave()) << "the forced save waits its debounce";
        EXPECT_EQ(WindowDirectory::GetWindowTypeOpen(), WindowTypes::DeathWindow);
        auto* options = WindowDirectory::GetWindowByType<Window>(WindowTypes::OptionsWindow);
        ASSERT_NE(options, nullptr);
        // This check has the most to prove in tests that open the options window before the
        // killing.
        EXPECT_FALSE(options->IsActive()) << "every other window was closed";
        Frames(5, kFrame);  // 0.1 s
        EXPECT_TRUE(saves->HasPendingSave());
        Frames(7, kFrame);
        EXPECT_FALSE(saves->HasPendingSave());
        const auto saved = SaveOnDisk();
        ASSERT_NE(saved, nullptr) << "the save is on disk";
        // The two halves belong together: the body must be in the written save and the items must
        // be gone from the bag, or they would be lost or doubled.
        EXPECT_TRUE(saved->PlayerDeadBodyData().ThereIsDeadBodyInMission("mission-1"));
        Inventory* bag = nullptr;
        ASSERT_TRUE(player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, bag));
        EXPECT_TRUE(bag->GetSlot(0)->IsEmpty()) << "what was carried stays with the body";
    }

    // A zombie `z` m in front of the survivor, registered as the game
    // registers an offline entity.
    ZombieDamageTarget* Zombie(float z) {
        // The distance is added along the world's Z axis, so the zombie is in front as long as the
        // survivor faces that way. The 1.2 m the tests use lie within the 2 m reach of both
        // machete attacks.
        return testing::PlaceZombie("Zombie", survivor->transform()->position() + Vector3(0, 0, z),
                                    100.0f);
    }
    // The attack button pressed for a frame and released, as the input
    // mapping reads it.
    void Tap() {
        platform::InputPlayer& mapping = platform::Input::AddPlayer(0);
        mapping.SetButton(InputActions::Melee_Attack_Action, true);
        // The press needs a frame of its own to be seen, and the release needs another so that the
        // next Tap counts as a new press. One tap therefore takes two frames, 0.04 s, which
        // matters when it has to land inside a combo window.
        Frames(1, kFrame);
        mapping.SetButton(InputActions::Melee_Attack_Action, false);
        Frames(1, kFrame);
    }
    PlayerMeleeWeaponSequence* Melee() const { return Running<PlayerMeleeWeaponSequence>(); }
    // Gives the sequence's state as the bytes a remote copy is fed with through Deserialize.
    static std::vector<uint8_t> Block(const PlayerMeleeWeaponSequence& s) {
        platform::BinaryWriter writer;
        s.Serialize(writer);
        return writer.Data();
    }

    // The popup's part at `path`, as the player sees it.
    template <class T>
    T* PopupPart(std::string_view path) const {
        // Both an unknown path and a part without the component give null, so a test should assert
        // the result before using it.
        platform::Transform* part = popup->transform()->Find(path);
        return part != nullptr ? part->gameObject()->GetComponent<T>() : nullptr;
    }
    DeathWindow* ShownDeathWindow() const {
        // The window is found by its type even while it is closed, so the caller has to check
        // IsActive() to know that it is shown.
        return WindowDirectory::GetWindowByType<DeathWindow>(WindowTypes::DeathWindow);
    }

    // The item database, the level and the save manager receive the addresses of these first four
    // members. As fixture members they last until after TearDown, longer than a local in PlayLevel
    // would.
    MacheteItem machete;
    Apple apple;
    MissionConfig mission;
    LocalFileSaveGameProvider file;
    SaveGameManager* saves = nullptr;
    PlayerDamageTarget* target = nullptr;
    DyingPopup* popup = nullptr;
};

TEST_F(SurvivorFightPlayTest, TheEquippedMacheteSwingsCombosAtTheZombieAndARemoteCopyFollows) {
    PlayLevel();
    ZombieDamageTarget* zombie = Zombie(1.2f);
    ASSERT_TRUE(zombie->GetComponent<ServerEntity>()->IsLinkedWithServer())
        << "an offline entity gets a local server id";
    Inventory* equipment = player->Equipment();
    ASSERT_NE(equipment, nullptr);
    auto stack = std::make_shared<InventoryItemData>(&machete, 1, Rarity::None, 1.0f);
    equipment->GetSlot(1)->SetInventoryItemData(stack);
    survivor->UseInventorySlotItem(equipment->GetSlot(1), true);
    // Equipping takes several frames: the melee sequence has to start and then its weapon has to
    // be bound. Melee() is null until the first has happened, so the order of the two conditions
    // matters.
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return Melee() != nullptr && Melee()->BoundWeapon() != nullptr; }, 20, kFrame));
    PlayerMeleeWeaponSequence* melee = Melee();
    EXPECT_EQ(melee->StepIndex(), -1) << "equipping swings nothing";

    const float health = zombie->GetHealth();
    Tap();
    ASSERT_EQ(melee->StepIndex(), 0) << "the first combo attack";
    // The combo window opens 0.3 s into the swing, about 15 frames, well inside the limit of 40. A
    // tap before that would not test queuing inside the window.
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return melee->AttackStep(0).CanDoCombo(); }, 40, kFrame));
    Tap();
    EXPECT_TRUE(melee->ComboAttackQueued()) << "queued inside the combo window";
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return melee->StepIndex() == 1; }, 40, kFrame));
    // The second attack starts 0.5 s into the first, after the first one's damage window of 0.2 to
    // 0.4 s has closed. Its own damage begins another 0.2 s later, about 10 frames, so a reading
    // after 4 frames holds the damage of the first swing alone. Waiting much longer here would mix
    // in the second.
    Frames(4, kFrame);
    const float afterFirst = zombie->GetHealth();
    EXPECT_LT(afterFirst, health) << "the first swing hit";

    // The survivor's state stream brings a remote copy to the same step.
    GameObject* remoteBody = GameObject::Create("Remote");
    // The remote body is put together by hand and marked as not local. Its melee sequence is a
    // separate instance with its own owner, so nothing it does moves the local survivor's
    // sequence.
    remoteBody->AddComponent<ActorStatModule>();
    remoteBody->AddComponent<Survivor>()->SetIsLocalPlayer(false);
    remoteBody->AddComponent<HumanControllerMovementSpeed>();
    remoteBody->AddComponent<HumanController>();
    remoteBody->AddComponent<platform::Animator>()->SetController("Survivor");
    remoteBody->AddComponent<AnimationNotifier>();
    remoteBody->AddComponent<AnimatorHelper>();
    remoteBody->AddComponent<ActionControllerPlayer>();
    remoteBody->AddComponent<EquipmentHelper>();
    auto* remote =
        platform::Instantiate("MeleeSequence")->GetComponent<PlayerMeleeWeaponSequence>();
    remote->SetOwner(remoteBody);
    // The state is captured while the local survivor is on step 1. The local swing goes on during
    // the frames below, but the copy is still brought to the captured step.
    const std::vector<uint8_t> block = Block(*melee);
    platform::BinaryReader reader(block);
    const SequenceState state = remote->Deserialize(reader);
    ASSERT_TRUE(reader.Ok());
    ASSERT_NE(state.Params, nullptr);
    // Deserialize hands the state back without the test relying on it to start anything: the copy
    // is played with the received parameters, given time to bind its weapon, and only then moved
    // to the received step.
    remote->Play(1, std::dynamic_pointer_cast<ItemSequenceParam>(state.Params), nullptr);
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return remote->BoundWeapon() != nullptr; }, 20, kFrame));
    remote->SyncStep(state.StepIndex, SequenceEndModes::OnlineSync, state.OldStepIndex,
                     state.OldStepEndMode);
    EXPECT_EQ(remote->StepIndex(), 1);

    // The swing lasts 1 s, or 50 frames, so 60 are enough for the combo to run out and the step
    // index to return to -1.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return melee->StepIndex() == -1; }, 60, kFrame));
    Frames(4, kFrame);
    EXPECT_LT(zombie->GetHealth(), afterFirst) << "the second swing hit";
    // Equal losses show that each swing hit once. A double hit, or damage added by the remote copy
    // during the second swing, would make the two differences unequal.
    EXPECT_NEAR(health - afterFirst, afterFirst - zombie->GetHealth(), 0.01f) << "once per swing";
}

TEST_F(SurvivorFightPlayTest, HitsHurtTheSurvivorByTheirForceAndTheZombieDiesOnce) {
    PlayLevel();
    // A light additive hit only flinches on the additive hit layer: no
    // behaviour takes the survivor, and the flinch fades out by itself.
    auto* animator = survivor->GetComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    Damage flinch = Blow(5.0f, HitForceTypes::LightAdditive);
    ASSERT_TRUE(target->ApplyDamageFinal_(flinch, true, true, true, false, false));
    EXPECT_EQ(Hurt(), nullptr);
    EXPECT_TRUE(movement->CanApplyMovement());
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f) << "the flinch shows";
    // Held for 0.5 s and faded over 0.3 s, the flinch is gone after about 40 frames; the limit of
    // 60 leaves some slack.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return animator->GetLayerWeight(1) <= 0.0f; }, 60,
                                           kFrame));
    // A knock-back plays the damage behaviour, which holds the movement
    // until it ends.
    Damage knock = Blow(5.0f, HitForceTypes::KnockBack);
    ASSERT_TRUE(target->ApplyDamageFinal_(knock, true, true, true, false, false));
    ASSERT_NE(Hurt(), nullptr);
    EXPECT_FALSE(movement->CanApplyMovement());
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return Hurt() == nullptr; }, 100, kFrame));
    EXPECT_TRUE(movement->CanApplyMovement()) << "released after";
    // Both blows count, the flinch as well as the knock-back: 100 - 5 - 5 = 90.
    EXPECT_NEAR(target->GetHealth(), 90.0f, 0.01f);

    // The zombie dies once, when its health runs out.
    ZombieDamageTarget* zombie = Zombie(1.2f);
    // Three blows of 40 make 120, enough to bring the zombie's health to zero or below. The frames
    // between them let each blow take effect before the next.
    for (int i = 0; i < 3; ++i) {
        Damage cut = Blow(40.0f, HitForceTypes::None);
        zombie->ApplyDamageFinal_(cut, true, false, false, false, false);
        Frames(4, kFrame);
    }
    EXPECT_TRUE(zombie->Killed());
    EXPECT_LE(zombie->GetHealth(), 0.0f);
    EXPECT_FALSE(zombie->HasLoot()) << "nothing to loot, no loot outline";
    Damage again = Blow(40.0f, HitForceTypes::None);
    // The result of this blow is not checked, since a dead target may refuse it; what counts is
    // that the zombie stays killed.
    zombie->ApplyDamageFinal_(again, true, false, false, false, false);
    Frames(4, kFrame);
    EXPECT_TRUE(zombie->Killed());
}

TEST_F(SurvivorFightPlayTest, DownedBesideAMateTheSurvivorIsRevivedOrDiesAfterAMinute) {
    PlayLevel();
    AddMate();
    Window* options = nullptr;
    // Downed, then revived by the mate.
    KillSurvivor();
    EXPECT_EQ(target->State(), States::Dying);
    ASSERT_NE(Death(), nullptr);
    EXPECT_TRUE(target->LastDeathSequenceParam().CanBeRevived());
    // The clock jumps half a minute at once, while the 110 frames (2.2 s) only give the fall time
    // to play so that the popup opens. As frames don't move the clock, exactly 30 s are left.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(30));
    Frames(110, kFrame);
    EXPECT_EQ(target->State(), States::Dying) << "half of the minute left";
    EXPECT_NEAR(Death()->GetNormalizedDyingTime(), 0.5f, 0.05f);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(PopupPart<platform::Text>("TimeLeft")->text(), "30");
    target->Revive(true);
    Frames(1, kFrame);
    EXPECT_EQ(target->State(), States::Alive);
    EXPECT_FALSE(popup->IsOpen()) << "revived, the popup goes";
    EXPECT_GT(target->GetHealth(), 0.0f);
    // After a revive the death sequence may be gone or merely stopped, and either is accepted.
    EXPECT_TRUE(Death() == nullptr || Death()->RunningMode() == SequenceRunningModes::None);
    // A fall that ends in a revive must not leave a forced save behind; that belongs to the final
    // death.
    EXPECT_FALSE(saves->HasPendingSave());

    // Downed again, and nobody comes within the minute.
    ASSERT_TRUE(WindowDirectory::OpenOptionsWindow(options));
    KillSurvivor();
    ASSERT_EQ(target->State(), States::Dying);
    Frames(110, kFrame);
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(61));
    // 61 s is just past the minute, so the next few frames must bring the final death. RunUntil
    // stops on the frame where it happens, which leaves the save still pending for
    // ExpectFinalDeathSaved.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return target->State() == States::FinalDeath; }, 5,
                                           kFrame));
    ExpectFinalDeathSaved();
}

TEST_F(SurvivorFightPlayTest, DownedThePlayerSeesTheMinuteCountedDownAndGivingUpDiesAtOnce) {
    PlayLevel();
    AddMate();
    KillSurvivor();
    ASSERT_EQ(target->State(), States::Dying);
    EXPECT_FALSE(popup->IsOpen()) << "the fall plays first";
    // The popup may take up to 150 frames, 3 s, to appear. The clock stands still meanwhile, which
    // is why the countdown still starts at a full 60.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return popup->IsOpen(); }, 150, kFrame));
    auto* bar = PopupPart<platform::Image>("Circle");
    auto* number = PopupPart<platform::Text>("TimeLeft");
    auto* giveUp = PopupPart<VantorButton>("DieNow");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(number, nullptr);
    ASSERT_NE(giveUp, nullptr);
    EXPECT_EQ(number->text(), "60");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);

    // The server clock, not the frames, runs the minute down.
    const platform::DateTime fall = target->LastDeathSequenceParam().DeathTime();
    struct Tick {
        double secondsSinceFall;
        const char* shown;
    };
    // The label rounds the remaining seconds up: at 0.5 s there are 59.5 left, shown as 60, and at
    // 59.5 s the last half second is shown as 1. The bar is not rounded, so at 15 s it stands at
    // 45 / 60 = 0.75.
    const Tick ticks[] = {{0.5, "60"}, {15, "45"}, {30, "30"}, {30.06, "30"}, {59.5, "1"}};
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.secondsSinceFall);
        // Each time is counted from the fall and not from the previous tick, so the steps don't
        // add up.
        platform::Clock::SetUtcNow(fall.AddSeconds(t.secondsSinceFall));
        Frames(1, kFrame);
        EXPECT_EQ(number->text(), t.shown);
        EXPECT_NEAR(bar->fillAmount(), 1.0 - t.secondsSinceFall / 60.0, 1e-3);
        EXPECT_EQ(target->State(), States::Dying);
    }

    // Giving up with the second still running: the final death now. The
    // popup is gone by the end of the tap.
    platform::EventSystem::Click(giveUp->gameObject());
    EXPECT_EQ(target->State(), States::FinalDeath) << "at once, not when the minute ends";
    EXPECT_FALSE(popup->IsOpen());
    ExpectFinalDeathSaved();
    const auto* animator = survivor->GetComponent<platform::Animator>();
    const int collapse = platform::Animator::StringToHash(DyingStep::FINAL_DEATH_ANIM);
    // The animator may still be blending into the collapse, in which case it is the next state and
    // not yet the current one.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).shortNameHash == collapse ||
                animator->GetNextAnimatorStateInfo(0).shortNameHash == collapse)
        << "the survivor collapses";
}

TEST_F(SurvivorFightPlayTest, AfterTheFinalDeathTheWindowShowsTheLifeAndLeadsBackToTheCity) {
    // The scenes are written before the level starts, so they are on disk when the way back to the
    // city loads them.
    WriteFile("scenes/Empty.json", R"({ "objects": [] })");
    WriteFile("scenes/City.json", R"({ "objects": [ { "name": "City Marker" } ] })");
    GameObject* flow = GameObject::Create("Flow");
    // The flow object has to outlive the scene it was created in, or it would be destroyed by the
    // very scene change this test waits for.
    GameObject::DontDestroyOnLoad(flow);
    flow->AddComponent<LoadingInitBootstrap>();
    PlayLevel();
    // 187 s is 3 * 60 + 7, which the window shows as "3m 7s". The clock is pinned, so the frames
    // until the window is read add nothing. The date has to be set before the killing.
    player->SetStartAliveDate(platform::Clock::UtcNow().AddSeconds(-187));
    KillSurvivor();
    ExpectFinalDeathSaved();
    DeathWindow* window = ShownDeathWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsActive());
    EXPECT_EQ(window->GetSurvivor(), survivor);
    ASSERT_NE(window->TimeAliveValue(), nullptr);
    EXPECT_EQ(window->TimeAliveValue()->text(), "3m 7s");
    EXPECT_FALSE(popup->IsOpen()) << "killed alone, never downed";

    ASSERT_NE(window->BackToCityButton(), nullptr);
    platform::EventSystem::Click(window->BackToCityButton()->gameObject());
    // Loading runs over many frames, so up to 300, or 6 s, are allowed. The marker checked
    // afterwards shows that the city's objects were created and not just that the scene's name
    // changed.
    ASSERT_TRUE(platform::Engine::RunUntil(
        [] { return platform::SceneManager::GetActiveScene().name() == "City"; }, 300, kFrame));
    EXPECT_NE(GameObject::Find("City Marker"), nullptr);
}

TEST_F(SurvivorFightPlayTest, KilledWithoutAMateTheSurvivorDiesAndTheDeathIsSaved) {
    PlayLevel();
    Window* options = nullptr;
    // The window has to be open before the blow, so that ExpectFinalDeathSaved can see it closed
    // by the death.
    ASSERT_TRUE(WindowDirectory::OpenOptionsWindow(options));
    KillSurvivor();
    // There is no mate here, so the death can't be revived. The one frame in KillSurvivor is
    // enough to reach the final death, with no minute to wait out and no clock to advance.
    EXPECT_FALSE(target->LastDeathSequenceParam().CanBeRevived());
    ExpectFinalDeathSaved();
}

}  // namespace
}  // namespace game
