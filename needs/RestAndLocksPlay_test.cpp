// Rest spots and locked ways played headless: the fixture's survivor walks up
// to shipped level objects and uses them through the contextual button, with
// the shipped game UI's windows, as a player does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/sequences/SequencePlayer.h"
#include "camera_hud/PlayerUI.h"
#include "city/CityData.h"
#include "city_survivors/BuildingTaskFloating.h"
#include "combat/BasicDamageTarget.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/CraftingController.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "items/tasks/TaskManager.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/Fireplace.h"
#include "needs/GateDoorController.h"
#include "needs/RepairableKeyLock.h"
#include "needs/SleepRecovery.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/object/GameObject.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/playables/TimelineAsset.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "player/SurvivorPlayFixture.h"
#include "presentation/CampfireFX.h"
#include "realtime/InteractiveEntity.h"
#include "save/GameStateToGameDataConverter.h"
#include "save/ProgressRecords.h"
#include "save/SerializableGameData.h"
#include "screens/RepairWindow.h"
#include "ui/GameUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/RepairKeyLockDefinitionSO.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;
using testing::SurvivorPlayTest;

namespace fs = std::filesystem;

const fs::path kAssets = SURVIVOR_ASSETS_DIR;

// The most frames a wait may take. A condition that never comes true then fails the test instead
// of hanging it.
constexpr int kFrameCap = 600;
// The shipped bridge lock's world-map node (its mission's).
constexpr int kBridgeNode = 1;

// A missing or broken file makes the parser throw, so the test stops there and does not go on with
// empty data.
nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The fixture's survivor with the contextual button's user and sequence and
// the shipped survivor's needs.
std::string ContextualSurvivor() {
    nlohmann::json survivor = nlohmann::json::parse(testing::kSurvivor);
    for (auto& component : survivor["components"]) {
        // Replaces the whole template list, so the contextual action is the only sequence this
        // survivor can play.
        if (component["type"] == "SequencePlayer")
            component["sequenceTemplates"] = {"ContextualActionSequence"};
    }
    survivor["components"].push_back({{"type", "ContextualActionUser"}});
    // Only the needs component is taken from the shipped survivor; everything else stays as the
    // fixture defines it.
    const nlohmann::json shipped = ReadJson(kAssets / "templates" / "SurvivorPlayer.json");
    for (const auto& component : shipped["components"]) {
        if (component["type"] == "VitalStatesController")
            survivor["components"].push_back(component);
    }
    return survivor.dump();
}

// The shipped gameplay scene's game UI, with its windows and sleep cinematic.
nlohmann::json ShippedGameUi() {
    const nlohmann::json gameplay = ReadJson(kAssets / "templates" / "Master Gameplay.json");
    // Stays null when no child has the name; with several of that name the last one would be used.
    nlohmann::json ui;
    for (const auto& child : gameplay["children"]) {
        if (child.value("name", "") == "Game UI")
            ui = child;
    }
    return ui;
}

// The time of the sleep cinematic's need-recovery marker; -1 without one.
double RecoveryMarkerTime(const platform::PlayableDirector& cinematic) {
    // The name to look for comes from the first need refill alone. A missing timeline, recovery
    // component or refill gives -1 as well, which the caller's check for a time above 0 catches.
    const platform::TimelineAsset* asset = cinematic.playableAsset();
    const auto* recovery = cinematic.GetComponent<SleepRecovery>();
    if (asset == nullptr || recovery == nullptr || recovery->NeedRefills().empty())
        return -1.0;
    for (const platform::TrackAsset& track : asset->GetOutputTracks()) {
        for (const platform::TimelineMarker& marker : track.markers()) {
            if (marker.name == recovery->NeedRefills().front().marker)
                return marker.time;
        }
    }
    return -1.0;
}

// Builds a level from the fixture's scene, the shipped templates and the shipped game UI, and
// wraps what a player does in helpers. Tests call Play first and place their objects afterwards.
// SaveAndReload replaces both the player and the survivor, so pointers taken from them or from
// placed objects before that call have to be fetched again.
class RestAndLocksPlayTest : public SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        // Templates the base fixture has already written are kept, since skip_existing leaves
        // files that are there alone.
        fs::copy(kAssets / "templates", Root() / "templates",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
        // Copied without skip_existing, so a definition file already present under the same name
        // would make the copy throw. The parent folder has to exist, as a recursive copy creates
        // only the last folder of the target path.
        for (const char* kind : {"curves", "items", "missions", "levels", "loot", "unlocks",
                                 "needs", "conditions", "timelines", "recipes"})
            fs::copy(kAssets / "definitions" / kind, Root() / "definitions" / kind,
                     fs::copy_options::recursive);
        // Written after the copy, so this survivor replaces any template of the same name. The
        // shipped one read above has no space in its file name.
        WriteFile("templates/Survivor Player.json", ContextualSurvivor());
        nlohmann::json level = nlohmann::json::parse(testing::kLevel);
        // These managers go into the level itself: the contextual button and the windows run
        // through them.
        level["objects"].push_back({{"name", "SceneManagers"},
                                    {"components",
                                     {{{"type", "ContextualActionManager"}},
                                      {{"type", "WindowManager"}},
                                      // Saved stacks name their items through the item database.
                                      {{"type", "ItemDatabase"},
                                       {"m_items",
                                        {"items/Wood1Planks", "items/Rope", "items/RawMeat",
                                         "items/GrilledMeat", "items/BenchFireplace"}}}}}});
        level["objects"].push_back(ShippedGameUi());
        WriteFile("scenes/Level.json", level.dump());
    }

    // A shipped level object placed at `position` and registered under its
    // local id, as the level's entity set-up does.
    GameObject* Place(const char* templateName, const Vector3& position, const char* localId) {
        GameObject* object = platform::Instantiate(templateName);
        // EXPECT is used because gtest's fatal checks need a function returning void; the null
        // goes back to the caller, which asserts on it.
        EXPECT_NE(object, nullptr) << templateName;
        if (object == nullptr)
            return nullptr;
        object->transform()->SetPosition(position);
        // An object without a server entity is placed and returned without being registered.
        if (auto* entity = object->GetComponent<ServerEntity>()) {
            EXPECT_TRUE(entity->RegisterInClient(localId));
        }
        return object;
    }
    // The shipped bridge lock, set up as a level's objects are.
    RepairableKeyLock* PlaceKeyLock() {
        GameObject* object = Place("BridgeKeyLock", Vector3(0, 0, 1.5f), "bridge-lock");
        auto* lock = object != nullptr ? object->GetComponent<RepairableKeyLock>() : nullptr;
        // Nothing else initialises a lock placed this way. This call is also where an earlier
        // payment or repair comes back from the player's record.
        if (lock != nullptr)
            lock->Initialize(0, nullptr, nullptr, nullptr);
        return lock;
    }

    // The source the HUD's contextual button offers: the survivor's active
    // source while the button shows its icon; null while the button is hidden.
    ContextualActionSource* Button() const {
        // Asks both sides, the survivor's active source and what the HUD shows, so that a test
        // never taps a button that is out of step with the survivor. If the bed is the active
        // source but the icon is still that of another object, the result is null.
        const auto* user = survivor->GetComponent<ContextualActionUser>();
        ContextualActionSource* active =
            user != nullptr ? user->ActiveContextualActionSource() : nullptr;
        const PlayerUI* hud = PlayerUI::Instance();
        const platform::Transform* button = HudButton();
        const platform::Transform* icon = button != nullptr ? button->Find("Icon") : nullptr;
        const auto* image =
            icon != nullptr ? icon->gameObject()->GetComponent<platform::Image>() : nullptr;
        // The icon's sprite is compared with the source's own, which ties the visible button to
        // that source and not merely to some action.
        if (active == nullptr || hud == nullptr || !hud->HasContextualAction() ||
            image == nullptr || image->sprite() != active->Icon())
            return nullptr;
        return active;
    }
    static platform::Transform* HudButton() {
        PlayerUI* hud = PlayerUI::Instance();
        return hud != nullptr ? hud->transform()->Find("ContextualActions/Contextual Button")
                              : nullptr;
    }
    // Touches and lets go of the HUD's contextual button, as a tap does.
    static void TapContextualButton() {
        platform::Transform* button = HudButton();
        auto* touch = button != nullptr
                          ? button->gameObject()->GetComponent<platform::TouchButton>()
                          : nullptr;
        ASSERT_NE(touch, nullptr) << "the HUD has a contextual button";
        // The device's first player, whom the HUD's buttons feed.
        platform::Input::AddPlayer(0);
        // The player has to be known to the input before the press, or there would be nobody for
        // the button to feed.
        touch->Press(0);
        // One frame runs with the button held and one after letting go, so the game sees the press
        // and the release as separate changes.
        platform::Engine::RunFrame(kFrame);
        touch->Release();
        platform::Engine::RunFrame(kFrame);
    }
    // Waits for the button to offer `source` and taps it.
    void Use(ContextualActionSource* source) {
        // A failed ASSERT leaves only this helper; the test goes on and fails again at its own
        // next check.
        ASSERT_TRUE(RunUntil([&] { return Button() == source; }))
            << "the contextual button shows " << source->name();
        TapContextualButton();
    }
    bool ContextualActionRunning() const {
        // Filled by the call but not needed: only the answer counts.
        BaseSequence* running = nullptr;
        const auto* sequences = survivor->GetComponent<SequencePlayer>();
        return sequences != nullptr &&
               sequences->IsSequenceRunning(SequenceTypes::ContextualAction,
                                            SequenceRunningModes::Running, running);
    }
    static bool RunUntil(const std::function<bool()>& condition) {
        return platform::Engine::RunUntil(condition, kFrameCap, kFrame);
    }
    // The open repair window; null when none is open.
    static RepairWindow* OpenRepairWindow() {
        auto* window = WindowDirectory::GetWindowByType<RepairWindow>(WindowTypes::RepairWindow);
        // A window that exists but is closed gives null too, so a test can wait for opening and
        // check for closing with the same call.
        return window != nullptr && window->IsOpened() ? window : nullptr;
    }

    const InventoryItemSO* Item(const char* key) const {
        return platform::AssetDatabase::Load<InventoryItemSO>(key);
    }
    // Puts `quantity` of the item into the bag's slot.
    void Carry(int bagSlot, const char* item, int quantity) {
        // The bag is asked for on each call, as the survivor is another object after a reload.
        Inventory* bag = survivor->GetBag();
        ASSERT_NE(bag, nullptr);
        bag->AddItem(bagSlot, InventorySlot(InventorySlotType::All, Item(item), quantity,
                                            Rarity::None, 1.0f, nullptr));
    }
    int InBag(int bagSlot) const {
        const InventorySlot* slot = survivor->GetBag()->GetSlot(bagSlot);
        // A missing slot counts as 0, like an empty one.
        return slot != nullptr ? slot->Quantity() : 0;
    }
    // The paid quantities the player's record keeps for the bridge lock;
    // empty when it keeps none.
    std::vector<int> StoredPayment() const {
        // Gives one number for each cost row, so a lock with 4 planks paid and no rope reads {4,
        // 0}. That differs from the empty result of a record without any payment, which is also
        // what a finished repair leaves.
        Inventory* stored = nullptr;
        std::vector<int> paid;
        if (player->UserUnlockData().GetMaterialsFromRepairKeyLock(
                kBridgeNode, MissionUnlockTypes::BridgeKeyLock, stored)) {
            for (int i = 0; i < stored->SlotCount(); ++i)
                paid.push_back(stored->GetSlot(i)->Quantity());
        }
        return paid;
    }
    // Writes the player into a save block, reads the block back and starts
    // the level again from it, as quitting and coming back does.
    void SaveAndReload() {
        // The data goes through the serialized bytes and a new object, so anything the save format
        // dropped would be missing after the reload.
        SerializableGameData written;
        GameStateToGameDataConverter::MainLocalPlayerToData(*player, written);
        std::vector<uint8_t> block = written.Serialize(false);
        auto read = std::make_unique<SerializableGameData>();
        ASSERT_EQ(read->Deserialize(block), SaveBlockVerdict::Readable) << read->ReadError();
        // The start-up's static state is cleared before the next spawn, so that the level starts
        // afresh.
        PlayerInitBootstrap::ResetStatics();
        reloaded = std::move(read);
        // Started from the block that was read back, not from the one written, so the former
        // player's memory plays no part.
        testing::SpawnMainLocalPlayer(*reloaded);
        // A fatal failure inside the spawn helper returns only from that helper, so it has to be
        // asked for here.
        ASSERT_FALSE(HasFatalFailure());
        player = SurvivorPlayer::MainLocalPlayer();
        ASSERT_NE(player, nullptr);
        // The fixture's pointers must follow the new player, or the helpers would go on using the
        // old bag and components.
        survivor = player->GetSurvivor();
        ASSERT_NE(survivor, nullptr);
    }

    // Lets `seconds` pass, the device's clock with the frames, as the
    // crafting tasks count time.
    static void Cook(double seconds) {
        // Clock and frames advance in equal small steps, so task time and display updates stay
        // together. The time is rounded up to whole frames.
        for (double passed = 0.0; passed < seconds; passed += kFrame) {
            platform::Clock::Advance(platform::TimeSpan::FromSeconds(kFrame));
            platform::Engine::RunFrame(kFrame);
        }
    }
    void TearDown() override {
        // Done after every test, so a fireplace test that stops halfway leaves no fixed clock to
        // the tests after it.
        platform::Clock::UseSystemClock();
        SurvivorPlayTest::TearDown();
    }

    // Keeps the block that was read alive beyond SaveAndReload, as the running level was started
    // from it. A second reload frees the previous block only after the statics have been reset.
    std::unique_ptr<SerializableGameData> reloaded;
};

TEST_F(RestAndLocksPlayTest, SleepingInABedRefillsTheNeedsAndHealthOverTheSleepCinematic) {
    Play();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* bed = Place("Bed", Vector3(0, 0, 2.2f), "bed-1");
    ASSERT_NE(bed, nullptr);
    GameUI* ui = GameUI::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->SleepRecoverHealthTimeline(), nullptr) << "the game UI names its cinematic";
    auto* cinematic = ui->SleepRecoverHealthTimeline()->GetComponent<platform::PlayableDirector>();
    ASSERT_NE(cinematic, nullptr);
    ASSERT_GT(cinematic->duration(), 1.0);
    auto* vitals = survivor->GetComponent<VitalStatesController>();
    ASSERT_NE(vitals, nullptr);
    ASSERT_TRUE(vitals->Initialized()) << "bound to the player's needs record";
    auto* health = survivor->GetComponent<BasicDamageTarget>();
    ASSERT_NE(health, nullptr);

    // A worn-out, queasy and hurt survivor goes to bed.
    VitalState* stamina = vitals->GetVitalState(VitalStateTypes::Stamina);
    VitalState* nausea = vitals->GetVitalState(VitalStateTypes::Vomit);
    VitalState* hunger = vitals->GetVitalState(VitalStateTypes::Hungry);
    ASSERT_NE(stamina, nullptr);
    ASSERT_NE(nausea, nullptr);
    ASSERT_NE(hunger, nullptr);
    // High values are good for all three needs, nausea included: 30 is queasy and above 95 is
    // well. Hunger is set to 60 to show that sleep does not raise it.
    stamina->SetValue(10.0f);
    nausea->SetValue(30.0f);
    hunger->SetValue(60.0f);
    // A quarter of full health leaves clear room for the healing, and the value read back is the
    // one compared up to the marker.
    health->OverrideHealth(health->GetMaxHealth() * 0.25f, true);
    const float hurt = health->GetHealth();
    ASSERT_LT(hurt, health->GetMaxHealth());

    Use(bed->GetComponent<ContextualActionSource>());
    ASSERT_TRUE(RunUntil([&] { return cinematic->isPlaying(); }))
        << "the survivor walks to the bed and lies down";
    EXPECT_TRUE(ui->SleepRecoverHealthTimeline()->activeSelf());
    // Taken when the cinematic starts, so the walk to the bed does not count as sleep.
    const float fellAsleep = platform::Time::time();
    platform::Engine::RunFrames(50, kFrame);
    EXPECT_TRUE(ContextualActionRunning()) << "asleep while the cinematic plays";
    EXPECT_EQ(Button(), nullptr) << "the HUD offers nothing to a sleeper";
    // Up to the cinematic's recovery marker nothing is recovered.
    const double recoveryAt = RecoveryMarkerTime(*cinematic);
    ASSERT_GT(recoveryAt, 0.0) << "the shipped cinematic marks when the sleeper recovers";
    // Stops two frames short of the marker, the last moment at which nothing may have been
    // recovered yet.
    ASSERT_TRUE(RunUntil([&] { return cinematic->time() >= recoveryAt - 2 * kFrame; }));
    const float tiredStamina = stamina->ActualValue();
    // The limit of 50 leaves room for the drift of a need that started at 30, while health must
    // not have moved at all.
    EXPECT_LT(nausea->ActualValue(), 50.0f) << "still queasy";
    EXPECT_FLOAT_EQ(health->GetHealth(), hurt);

    ASSERT_TRUE(RunUntil([&] { return !ContextualActionRunning(); }));
    // Two frames of tolerance cover the start and the end, which are both noticed only between
    // frames.
    EXPECT_GE(platform::Time::time() - fellAsleep, cinematic->duration() - 2 * kFrame)
        << "the sleep lasts the cinematic: time passes";
    EXPECT_FALSE(cinematic->isPlaying());
    // Stamina has to pass 80 and also the value from just before the marker, so a level reached
    // earlier would not count as rest.
    EXPECT_GT(stamina->ActualValue(), std::max(80.0f, tiredStamina)) << "rested";
    EXPECT_GT(nausea->ActualValue(), 95.0f) << "no longer queasy";
    // Hunger may go on falling while time passes, so only a rise above the starting 60 would be
    // wrong.
    EXPECT_LE(hunger->ActualValue(), 60.0f) << "sleep does not feed";
    EXPECT_FLOAT_EQ(health->GetHealth(), health->GetMaxHealth()) << "healed";
    EXPECT_TRUE(RunUntil([&] { return Button() == bed->GetComponent<ContextualActionSource>(); }))
        << "awake, the survivor can use the bed again";
}

TEST_F(RestAndLocksPlayTest, ABenchWithoutItsCityBuildingOpensNoCraftingWindowAndFreesTheSurvivor) {
    Play();
    ASSERT_FALSE(HasFatalFailure());
    // No city item is added for this bench, unlike for the fireplace in the last test, so the
    // crafting action has no building to work with.
    GameObject* bench = Place("Bench", Vector3(0, 0, 1.5f), "bench-1");
    ASSERT_NE(bench, nullptr);
    auto* source = bench->GetComponent<ContextualActionSource>();
    Use(source);
    platform::Engine::RunFrames(10, kFrame);
    // The action must end by itself. If it kept running without a window, the player would have
    // nothing to close and the survivor would stay bound to the bench.
    EXPECT_FALSE(ContextualActionRunning());
    EXPECT_NE(WindowDirectory::GetWindowTypeOpen(), WindowTypes::Crafting);
    EXPECT_TRUE(survivor->GetComponent<ContextualActionUser>()->IsEnabled())
        << "the contextual button works again";
    EXPECT_TRUE(RunUntil([&] { return Button() == source; }));
}

TEST_F(RestAndLocksPlayTest, AKeyLockIsRepairedOverTwoVisitsAndTheRecordKeepsItAcrossASave) {
    Play();
    ASSERT_FALSE(HasFatalFailure());
    // Four of the six planks needed, so the first visit cannot complete the repair.
    Carry(0, "items/Wood1Planks", 4);
    RepairableKeyLock* lock = PlaceKeyLock();
    ASSERT_NE(lock, nullptr);

    // First visit: four of six planks, then the window is closed.
    Use(lock->GetComponent<ContextualActionSource>());
    ASSERT_TRUE(RunUntil([&] { return OpenRepairWindow() != nullptr; }));
    RepairWindow* window = OpenRepairWindow();
    ASSERT_EQ(window->Costs().size(), 2u);
    EXPECT_EQ(window->Costs()[0].needed, 6);
    EXPECT_EQ(window->Costs()[1].needed, 2);
    // A refused drop takes nothing: the same four planks still pay for row 0 in the next step.
    EXPECT_FALSE(window->DropMaterial(1, survivor->GetBag()->GetSlot(0)))
        << "planks do not pay for rope";
    EXPECT_TRUE(window->DropMaterial(0, survivor->GetBag()->GetSlot(0)));
    EXPECT_EQ(window->Costs()[0].paid, 4);
    EXPECT_EQ(InBag(0), 0);
    EXPECT_EQ(StoredPayment(), (std::vector<int>{4, 0})) << "the drop is stored at once";
    // Two planks and both ropes are missing, so the click is turned down and the window stays open
    // for the close button.
    EXPECT_FALSE(window->RepairClicked()) << "not yet paid";
    window->CloseButton()->OnClick();
    // Closing the window has to end the contextual action as well, without repairing the lock.
    ASSERT_TRUE(RunUntil([&] { return !ContextualActionRunning(); }));
    EXPECT_FALSE(lock->IsRepaired());

    // The payment survives quitting.
    SaveAndReload();
    ASSERT_FALSE(HasFatalFailure());
    // The level was started again, so the lock is placed anew; its 4 planks can come only from the
    // saved record.
    lock = PlaceKeyLock();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetInventory().GetSlot(0)->Quantity(), 4);
    EXPECT_FALSE(lock->IsRepaired());

    // Second visit: the rest, over two drops, and the repair button.
    Carry(0, "items/Wood1Planks", 5);
    Carry(1, "items/Rope", 2);
    Use(lock->GetComponent<ContextualActionSource>());
    ASSERT_TRUE(RunUntil([&] { return OpenRepairWindow() != nullptr; }));
    // Fetched again, because the window from the first visit belonged to the level before the
    // reload.
    window = OpenRepairWindow();
    EXPECT_EQ(window->Costs()[0].paid, 4);
    EXPECT_TRUE(window->DropMaterial(0, survivor->GetBag()->GetSlot(0)));
    EXPECT_EQ(InBag(0), 3) << "only what the row misses is taken";
    EXPECT_EQ(StoredPayment(), (std::vector<int>{6, 0}));
    EXPECT_TRUE(window->DropMaterial(1, survivor->GetBag()->GetSlot(1)));
    EXPECT_EQ(StoredPayment(), (std::vector<int>{6, 2}));
    window->RepairButton()->OnClick();
    // The lock is repaired within the click itself, while the action behind the window needs
    // further frames to end.
    EXPECT_TRUE(lock->IsRepaired());
    ASSERT_TRUE(RunUntil([&] { return !ContextualActionRunning(); }));
    EXPECT_EQ(OpenRepairWindow(), nullptr);
    GameObject* object = lock->gameObject();
    EXPECT_TRUE(object->transform()->Find("Repaired")->gameObject()->activeSelf());
    EXPECT_FALSE(object->transform()->Find("Broken")->gameObject()->activeSelf());
    EXPECT_TRUE(player->UserUnlockData().PlayerHasUnlockInLevel(kBridgeNode,
                                                                MissionUnlockTypes::BridgeKeyLock));
    // Gives the survivor and the HUD time to drop the lock before the check. The comparison is
    // with this lock's source only, so some other offer would not fail it.
    platform::Engine::RunFrames(30, kFrame);
    EXPECT_NE(Button(), lock->GetComponent<ContextualActionSource>())
        << "a repaired lock offers nothing more";

    // The repair survives quitting.
    SaveAndReload();
    ASSERT_FALSE(HasFatalFailure());
    lock = PlaceKeyLock();
    ASSERT_NE(lock, nullptr);
    // Repaired directly after being placed, with no payment and no window: the saved unlock is
    // enough.
    EXPECT_TRUE(lock->IsRepaired());
    EXPECT_TRUE(lock->gameObject()->transform()->Find("Repaired")->gameObject()->activeSelf());
    platform::Engine::RunFrames(30, kFrame);
    EXPECT_NE(Button(), lock->GetComponent<ContextualActionSource>());
}

TEST_F(RestAndLocksPlayTest, AShortcutGateOpensOnlyOnceThePlayersLevelAllowsIt) {
    Play();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* object = Place("ShortcutGate", Vector3(0, 0, 1.5f), "gate-1");
    ASSERT_NE(object, nullptr);
    auto* gate = object->GetComponent<GateDoorController>();
    auto* source = object->GetComponent<ContextualActionSource>();
    ASSERT_NE(gate, nullptr);
    GameObject* blocking = object->transform()->Find("Blocking")->gameObject();

    // Below the gate's level of 5. The button still offers the gate; it is the use that comes to
    // nothing.
    player->SetLevel(2);
    Use(source);
    // A refusal gives no state to wait for, so a fixed number of frames passes in which a gate
    // that did open would show it.
    platform::Engine::RunFrames(100, kFrame);
    EXPECT_EQ(gate->CurrentGateState(), GateDoorController::GateSate::Closed)
        << "a level 2 player cannot open a level 5 gate";
    EXPECT_TRUE(blocking->activeSelf());

    // Exactly the required level, so this also pins the limit: 5 is enough and no higher level is
    // needed.
    player->SetLevel(5);
    // Waits for the button to offer the gate again, which shows that the refused attempt did not
    // block it.
    Use(source);
    ASSERT_TRUE(
        RunUntil([&] { return gate->CurrentGateState() == GateDoorController::GateSate::Opened; }));
    EXPECT_FALSE(blocking->activeSelf()) << "the way is free";
    EXPECT_TRUE(object->transform()->Find("Activation")->gameObject()->activeSelf());
    platform::Engine::RunFrames(30, kFrame);
    EXPECT_NE(Button(), source) << "an open gate offers nothing more";
}

TEST_F(RestAndLocksPlayTest, AFireplaceBurnsAndShowsItsProgressWhileItCooksAndGoesOutWhenDone) {
    // Fixed before the level starts, so every time the tasks record comes from this clock, and it
    // advances only through Cook.
    platform::Clock::SetUtcNow(
        platform::DateTime(2026, 12, 1, 18, 0, 0, 0, platform::DateTimeKind::Utc));
    Play();
    ASSERT_FALSE(HasFatalFailure());
    // The crafting system of the level, as the game's start-up makes it.
    GameObject* crafting = GameObject::Create("Crafting");
    auto* tasks = crafting->AddComponent<TaskManager>();
    // The task manager is set up before the crafting controller that creates tasks.
    tasks->Initialize(nullptr);
    auto* controller = crafting->AddComponent<CraftingController>();
    controller->Initialize(player);
    const auto* recipe = platform::AssetDatabase::Load<CraftRecipeSO>("recipes/GrilledMeat");
    ASSERT_NE(recipe, nullptr);

    // The fireplace the player placed: its bench record holds its crafting id.
    GameObject* object = Place("Fireplace", Vector3(0, 0, 2), "fireplace-1");
    ASSERT_NE(object, nullptr);
    auto* fireplace = object->GetComponent<Fireplace>();
    ASSERT_NE(fireplace, nullptr);
    // The same id has to stand on the fireplace, in the city item and in the crafting task, as it
    // is what links the three.
    fireplace->SetCraftingId("fireplace-1");
    player->CityData().m_cityItemsData.push_back(
        std::make_unique<CityItemData>("fireplace-1", 0, 0, ItemIds::BenchFireplace, nullptr));
    auto* campfire =
        object->transform()->Find("Campfire")->gameObject()->GetComponent<CampfireFX>();
    ASSERT_NE(campfire, nullptr);
    ASSERT_NE(campfire->Flames(), nullptr);
    const platform::ParticleSystem* fire = campfire->Flames();
    // A few frames run first, so a fire that lit itself on start would be noticed.
    platform::Engine::RunFrames(5, kFrame);
    EXPECT_FALSE(fire->isPlaying()) << "cold until something cooks";
    EXPECT_EQ(fireplace->FloatingInstance(), nullptr);

    controller->CreateCraftingTask(recipe, 1, "fireplace-1", 0, 1.0f);
    ASSERT_NE(fireplace->CraftingTask(), nullptr) << "the fireplace took its task";
    // One second lets the fireplace react to its task; it counts towards the cooking time in the
    // checks below.
    Cook(1.0);
    EXPECT_TRUE(fire->isPlaying()) << "the fire burns while the meat cooks";
    // Held as a Ref, which turns false once the object is destroyed, so the last check can ask for
    // it without touching freed memory.
    platform::Ref<BuildingTaskFloating> display = fireplace->FloatingInstance();
    ASSERT_TRUE(display) << "a progress display floats over the fireplace";
    EXPECT_TRUE(display->gameObject()->activeInHierarchy());

    const double cooking = recipe->TimeToCraft();
    // The second from before is included: for a recipe of 20 seconds, 11 have passed and the
    // display would read 0.55, inside the tolerance of 0.1.
    Cook(cooking / 2);
    EXPECT_NEAR(display->Value(), 0.5f, 0.1f) << "half done at half time";
    EXPECT_TRUE(fire->isPlaying());
    Cook(cooking / 4);
    EXPECT_NEAR(display->Value(), 0.75f, 0.1f);

    // Together with the first second this goes 3 seconds past the cooking time, enough for the end
    // of the task to be noticed and the fire put out.
    Cook(cooking / 4 + 2.0);
    EXPECT_FALSE(fire->isPlaying()) << "done: the fire goes out";
    EXPECT_EQ(fireplace->FloatingInstance(), nullptr) << "and the display goes away";
    EXPECT_EQ(fireplace->CraftingTask(), nullptr);
    // The fireplace has already let go of the display; the extra frames let the destruction of its
    // object finish.
    platform::Engine::RunFrames(2, kFrame);
    EXPECT_FALSE(display) << "its object is gone";
}

}  // namespace
}  // namespace game
