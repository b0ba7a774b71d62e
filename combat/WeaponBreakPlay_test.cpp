// A weapon wearing out in play, on the shipped survivor with its shipped
// sequences, animator and content: the machete's last strike breaks it, the
// survivor stands frozen through the one-second break under a "broken"
// label, the broken machete leaves the inventory, the spare one from the bag
// comes to hand, and nothing of it logs an error or a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "actors/actions/BaseMovementController.h"
#include "actors/player/InterruptSequence.h"
#include "camera_hud/HudPlayTesting.h"
#include "camera_hud/PlayerUI.h"
#include "combat/MeleeWeapon.h"
#include "combat/ZombieDamageTarget.h"
#include "core/input/InputActions.h"
#include "creatures/CreaturePlayTesting.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "player/EquipmentHelper.h"
#include "player/SurvivorPlayFixture.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "ui/floating/FloatingLabelUI.h"

namespace game {
namespace {

using platform::Vector3;
using testing::kFrame;

// One path serves two assets below: PlayWithWornMachete loads it as an InventoryItemSO for the
// inventory data and as a GameItemSO for the item database.
constexpr const char* kMachete = "items/MeleeSlashOnehandMachete";

class WeaponBreakPlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        PlayOnPhone();  // the HUD's joystick and buttons are the input
        // The shipped survivor as the game spawns it, with the shipped stats
        // and inventories, in place of the fixture's own.
        std::filesystem::remove_all(Root() / "definitions");
        WriteFile("templates/Survivor Player.json", ReadShipped("templates/SurvivorPlayer.json"));
        WriteFile("controllers/Survivor.json", ReadShipped("controllers/Survivor.json"));
        WriteFile("templates/Game UI.json", testing::kHudGameUI);
        // The label's texts, read from the data folder as the game reads them.
        WriteFile("localization/LOC_EN", ReadShipped("localization/LOC_EN"));
        // The data path is process-wide, so the old one is kept before the test's folder replaces
        // it; TearDown puts it back for the tests that follow.
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        // Both raw strings are fragments of JSON lists, entries split by commas with no
        // surrounding brackets; a new entry has to keep that form.
        WriteLevelWithManagers(R"({ "type": "DamageManager" }, { "type": "AssetLoader" },
            { "type": "ActionContainer" }, { "type": "LocalizationManager" })",
                               R"({ "template": "Game UI" },
  { "name": "Cameras", "components": [ { "type": "CameraManager", "m_cameras": [
      { "m_virtualCamera": "CombatDefault", "m_type": "CombatDefault",
        "m_followPlayer": true } ] } ],
    "children": [ { "name": "CombatDefault",
                    "components": [ { "type": "VirtualCamera", "priority": 0 } ] } ] })");
        testing::CopyShippedCreatureContent(Root());
        // A zombie that stands still and flinches as the shipped one does.
        std::string zombie =
            testing::ZombieTemplate(R"("useGravity": false, "isKinematic": true)", 0.4f, 1000);
        // This text must match what ZombieTemplate writes, character for character. If it doesn't,
        // find() returns npos and replace() throws std::out_of_range, so a changed template stops
        // the test here instead of giving a zombie without hit reactions.
        const std::string feedback = R"({ "type": "HitFeedbackController" })";
        zombie.replace(zombie.find(feedback), feedback.size(), R"({ "type": "HitFeedbackController",
    "m_hitReactionLightAdditive": { "m_hitReactionParams": "hitreactions/ZombieLightAdditive" },
    "m_hitReactionLight": { "m_hitReactionParams": "hitreactions/ZombieLight" },
    "m_hitReactionKnockBack": { "m_hitReactionParams": "hitreactions/ZombieKnockBack" } })");
        WriteFile("templates/Zombie.json", zombie);
        // The service is handed the address of a fixture member, so TearDown has to reset it
        // before the fixture is destroyed.
        AnalyticsService::Initialize(&analytics);
    }

    void TearDown() override {
        SurvivorPlayTest::TearDown();
        AnalyticsService::ResetForTests();
        platform::Application::SetDataPath(m_previousDataPath);
    }

    std::filesystem::path m_previousDataPath;

    // The survivor holding a machete with one strike left, a spare one
    // half worn in an otherwise empty bag, and a zombie within reach.
    void PlayWithWornMachete() {
        // A failed ASSERT inside a helper only returns from that helper. The check after this
        // call, and the one in the test after PlayWithWornMachete, keep a half-built scene from
        // being played on.
        Play();
        ASSERT_FALSE(HasFatalFailure());
        ManageSurvivorLocally();
        const auto* item = platform::AssetDatabase::Load<InventoryItemSO>(kMachete);
        const auto* gameItem = platform::AssetDatabase::Load<GameItemSO>(kMachete);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(gameItem, nullptr);
        auto* database = platform::GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetItems({gameItem});
        database->Init();
        Inventory* equipment = player->Equipment();
        ASSERT_NE(equipment, nullptr);
        ASSERT_TRUE(player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, bag));
        // With the other slots emptied, the spare is the only item the bag can offer as a
        // replacement.
        for (const auto& slot : bag->GetSlots())
            slot->SetInventoryItemData(nullptr);
        spare = std::make_shared<InventoryItemData>(item, 1, Rarity::None, 0.5f);
        bag->GetSlot(0)->SetInventoryItemData(spare);
        // Starts at full durability and is worn down further on, because the maximum is read from
        // the weapon in hand, which exists only once the item is equipped.
        worn = std::make_shared<InventoryItemData>(item, 1, Rarity::None, 1.0f);
        equipment->GetSlot(1)->SetInventoryItemData(worn);
        hands = survivor->GetComponent<EquipmentHelper>();
        ASSERT_NE(hands, nullptr);
        survivor->UseInventorySlotItem(equipment->GetSlot(1), true);
        ASSERT_TRUE(platform::Engine::RunUntil([&] { return Machete() != nullptr; }, 20, kFrame))
            << "the worn machete is in the survivor's hand";
        Frames(3, kFrame);
        // Less wear left than one strike takes.
        worn->SetDurabilityNormalized(0.5f / Machete()->GetMaxDurability());
        // With 1000 health, the same figure the template was given, a drop below 1000 in the test
        // shows that the strike landed.
        zombie = testing::PlaceZombie(
            "Zombie", survivor->transform()->position() + Vector3(0, 0, 1.0f), 1000.0f);
        Frames(2, kFrame);
    }
    // Stricter than finding the sequence: one that is present but in another mode doesn't count as
    // breaking.
    bool Breaking() const {
        const InterruptSequence* running = Running<InterruptSequence>();
        return running != nullptr && running->RunningMode() == SequenceRunningModes::Running;
    }
    // Null for an empty hand and also for a held item that isn't a melee weapon. It can't tell the
    // worn machete from the spare; compare ItemData() for that. Needs hands to be set first.
    MeleeWeapon* Machete() const { return dynamic_cast<MeleeWeapon*>(hands->PrimaryItem()); }
    // Movement, rotation and aim must all be locked; one of them still allowed gives false. A
    // missing controller gives false too.
    bool Frozen() const {
        const auto* movement = survivor->GetComponent<BaseMovementController>();
        return movement != nullptr && !movement->CanApplyMovement() &&
               !movement->CanApplyRotation() && !movement->CanApplyAim();
    }

    Inventory* bag = nullptr;
    EquipmentHelper* hands = nullptr;
    // Holding shared pointers keeps both items alive after an inventory drops them, so the test
    // can still read their durability and compare them by identity.
    InventoryItemDataPtr spare;
    InventoryItemDataPtr worn;
    testing::RecordingTracker analytics;
    ZombieDamageTarget* zombie = nullptr;
};

TEST_F(WeaponBreakPlayTest, TheLastStrikeBreaksTheMacheteFreezesTheSurvivorAndTheSpareComesToHand) {
    PlayWithWornMachete();
    ASSERT_FALSE(HasFatalFailure());
    // Capture starts after the scene is set up, so the scan at the end covers the strike, the
    // break, the swap and the walk, but not the loading.
    platform::LogCapture log;
    ASSERT_FALSE(worn->DurabilityNormalized() <= 0.0f) << "the machete is not broken yet";

    platform::InputPlayer& mapping = platform::Input::AddPlayer(0);
    // Held for one frame and then released, which makes a single press.
    mapping.SetButton(InputActions::Melee_Attack_Action, true);
    Frames(1, kFrame);
    mapping.SetButton(InputActions::Melee_Attack_Action, false);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return Running<InterruptSequence>() != nullptr; },
                                           100, kFrame))
        << "the strike that wears the machete out interrupts the survivor";
    EXPECT_LE(worn->DurabilityNormalized(), 0.0f);
    EXPECT_LT(zombie->GetHealth(), 1000.0f) << "the last strike still hits";
    EXPECT_TRUE(Frozen()) << "the survivor stands still while the machete breaks";
    // Since Machete() would return the spare as well, null here also shows that the spare hasn't
    // come to hand yet.
    EXPECT_EQ(Machete(), nullptr) << "the broken machete left the hand";
    // Compared with the worn item instead of expecting an empty slot, so whatever else may fill
    // the slot doesn't matter.
    EXPECT_NE(player->Equipment()->GetSlot(1)->InventoryItemData(), worn)
        << "the broken machete left the equipment";

    platform::GameObject* floating = platform::GameObject::Find("Floating");
    ASSERT_NE(floating, nullptr);
    const auto* label = floating->GetComponentInChildren<FloatingLabelUI>();
    ASSERT_NE(label, nullptr) << "a label rises over the survivor";
    ASSERT_NE(label->QuantityLabel(), nullptr);
    EXPECT_EQ(label->QuantityLabel()->text(), "Machete broken");

    // The break lasts one second, the survivor frozen through it.
    int frozenFrames = 0;
    // The cap turns a break that never ends into a failure of the check after the loop instead of
    // a hang.
    while (Breaking() && frozenFrames < 200) {
        EXPECT_TRUE(Frozen()) << "frame " << frozenFrames;
        Frames(1, kFrame);
        ++frozenFrames;
    }
    EXPECT_FALSE(Breaking()) << "the break ends";
    // Frames are turned into seconds: were kFrame 0.02, a one-second break would count 50 frames,
    // and roughly 45 to 55 would pass.
    EXPECT_NEAR(frozenFrames * kFrame, 1.0f, 0.1f);
    EXPECT_FALSE(Frozen()) << "the survivor is free again";

    ASSERT_TRUE(platform::Engine::RunUntil([&] { return Machete() != nullptr; }, 20, kFrame))
        << "the spare machete from the bag comes to hand";
    // Compares pointers, so the very item placed in the bag must be in hand, not another machete
    // like it.
    EXPECT_EQ(Machete()->ItemData(), spare);
    EXPECT_TRUE(bag->GetSlot(0)->IsEmpty()) << "the spare left the bag";
    for (const auto& slot : bag->GetSlots())
        EXPECT_NE(slot->InventoryItemData(), worn) << "the broken machete is nowhere";

    const PlayerUI* hud = PlayerUI::Instance();
    ASSERT_NE(hud, nullptr);
    // The zombie was placed towards +z, so the stick is pushed to -1. Reaching speed shows that
    // real input moves the survivor again, beyond what the flags in Frozen() report.
    EXPECT_TRUE(testing::WalkUntil(
        *hud, 0.0f, -1.0f, [&] { return HorizontalSpeed() > 1.0f; }, 50))
        << "the survivor walks again, away from the zombie";
    for (const auto& entry : log.Entries())
        if (entry.type == platform::LogType::Error || entry.type == platform::LogType::Warning) {
            // Adds a failure without stopping, so each error or warning is listed with its own
            // message.
            ADD_FAILURE() << entry.message;
        }
}

}  // namespace
}  // namespace game
