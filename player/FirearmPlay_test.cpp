// The shipped firearms and bow played headless on the shared survivor level:
// the rifle taken from the bag shoots a zombie dead while its magazine
// counts down, reloads with its sounds in order, strays more the longer it
// fires and hits softer far away; the shotgun throws its pellets per shot,
// pumps after every shot and reload and loads shell by shell; the bow draws
// its string through the reload, holds the arrow, plays its release and its
// arrow sticks in a wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "combat/AmmoModule.h"
#include "combat/ArrowProjectile.h"
#include "combat/DamageManager.h"
#include "combat/PlayerRangeWeaponSequence.h"
#include "combat/PostShootControllers.h"
#include "combat/ProjectileManager.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponReloadControllers.h"
#include "combat/ZombieDamageTarget.h"
#include "core/input/InputController.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/time/Time.h"
#include "player/AimController.h"
#include "player/HumanAnimatorHelper.h"
#include "player/SpreadController.h"
#include "player/SurvivorPlayFixture.h"
#include "player/ToggleAimIK.h"
#include "presentation/AudioCue.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;

constexpr int kSurvivorLayer = 8;
constexpr int kZombieLayer = 9;

// The fixture's survivor with what a ranged weapon's holder carries: the aim
// switch and controller, the left-hand grab switch, and both hands as
// anchors; its sequences are the shipped ranged-weapon sequence.
std::string ArmedSurvivor() {
    const std::string text = testing::AimingSurvivor(
        R"(, { "type": "ToggleGrabWeaponIK" },
    { "type": "ActorAnchorModule" })",
        R"(,
    { "name": "Right Hand", "position": [0.25, 1.3, 0.3],
      "components": [ { "type": "ActorAnchor", "m_actorAnchorType": "RightHand" } ] },
    { "name": "Left Hand", "position": [-0.25, 1.3, 0.4],
      "components": [ { "type": "ActorAnchor", "m_actorAnchorType": "LeftHand" } ] })");
    return testing::WithSequencePlayer(
        text, R"({ "type": "SequencePlayer", "sequenceTemplates": ["RangeWeaponSequence"] })");
}

class FirearmPlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        WriteFile("templates/Survivor Player.json", ArmedSurvivor());
        UseMainItemSlot();
        WriteLevelWithManagers(R"({ "type": "DamageManager" }, { "type": "ProjectileManager" },
            { "type": "AssetLoader" }, { "type": "SoundManager" })");
        // The shipped stats, weapons, spreads and sounds in place of the
        // fixture's stats.
        for (const char* kind : {"stats", "audio", "spread"})
            for (const auto& file : std::filesystem::directory_iterator(
                     std::filesystem::path(SURVIVOR_ASSETS_DIR) / "definitions" / kind))
                WriteFile(
                    std::string("definitions/") + kind + "/" + file.path().filename().string(),
                    ReadShipped(std::string("definitions/") + kind + "/" +
                                file.path().filename().string()));
        WriteFile("definitions/items/weapons.json", ReadShipped("definitions/items/weapons.json"));
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        for (const char* controller : {"Survivor", "Bow", "Crossbow"})
            WriteFile(std::string("controllers/") + controller + ".json",
                      ReadShipped(std::string("controllers/") + controller + ".json"));
        for (const char* name : {"AK47", "MP133", "Bow", "RifleBullet", "ShotgunPellet", "Arrow",
                                 "RangeWeaponSequence"})
            CopyShippedTemplate(name);
        WriteFile(
            "templates/Zombie.json",
            testing::ZombieTemplate(R"("useGravity": false, "isKinematic": true)", 0.4f, 1000));
    }

    void PlayLevel() {
        Play();
        ASSERT_FALSE(HasFatalFailure());
        std::vector<const GameItemSO*> items;
        for (const char* id : {"RangedRifleAK47", "RangedShotgunMP133", "RangedBow"}) {
            const auto* item =
                platform::AssetDatabase::Load<RangeWeaponSO>(std::string("items/") + id);
            ASSERT_NE(item, nullptr) << id;
            items.push_back(item);
        }
        auto* database = GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetItems(items);
        database->Init();
        player->OptionsData().SetUseSimpleControllers(false);  // aim with the stick
        survivor->gameObject()->SetLayer(kSurvivorLayer);
        ASSERT_NE(DamageManager::Instance(), nullptr);
        DamageManager::Instance()->SetHitDamageTargetsLayerMask(1 << kZombieLayer);
        auto* input = survivor->GetComponent<InputController>();
        ASSERT_NE(input, nullptr);
        input->SetShootWithAimAxis(true);  // the aim stick pushed to the end fires
        ASSERT_NE(SoundManager::Instance(), nullptr);
        SoundManager::Instance()->OnSoundPlayed.Subscribe(
            &heard, [this](const AudioCueSO* cue, Vector3) { heard.push_back(CueName(cue)); });
    }

    // The weapon of `itemId` put in the bag with `ammo` of a magazine,
    // moved to the hand's slot and equipped; null when it did not bind.
    RangedWeapon* EquipFromBag(const std::string& itemId, float ammo) {
        Inventory* bag = nullptr;
        Inventory* equipment = player->Equipment();
        if (!player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, bag) ||
            bag == nullptr || equipment == nullptr)
            return nullptr;
        const auto* item = platform::AssetDatabase::Load<RangeWeaponSO>("items/" + itemId);
        stack = std::make_shared<InventoryItemData>(item, 1, Rarity::None, 1.0f);
        stack->SetAmmoProgress(ammo);
        bag->GetSlot(0)->SetInventoryItemData(stack);
        if (!equipment->AddItemAndRemoveFromPreviousInventory(1, *bag->GetSlot(0)))
            return nullptr;
        EXPECT_TRUE(bag->GetSlot(0)->IsEmpty()) << "the rifle left the bag";
        survivor->UseInventorySlotItem(equipment->GetSlot(1), true);
        if (!platform::Engine::RunUntil(
                [&] { return Range() != nullptr && Range()->GetRangedWeapon() != nullptr; }, 20,
                kFrame))
            return nullptr;
        return Range()->GetRangedWeapon();
    }
    PlayerRangeWeaponSequence* Range() const { return Running<PlayerRangeWeaponSequence>(); }
    static ZombieDamageTarget* Zombie(const Vector3& at, float health, const char* id) {
        return testing::PlaceZombie("Zombie", at, health, kZombieLayer, id);
    }
    static void PressReload() {
        platform::Input::AddPlayer(0).SetButton(InputActions::Reload_Action, true);
        platform::Engine::RunFrame(kFrame);
        platform::Input::AddPlayer(0).SetButton(InputActions::Reload_Action, false);
    }
    // Aims until the aim IK is up; false when it never came.
    bool AimUp() {
        auto* aimIk = survivor->GetComponent<ToggleAimIK>();
        AimStick(0.0f, 0.5f);
        return platform::Engine::RunUntil([&] { return aimIk->GetProgress() > 0.95f; }, 80, kFrame);
    }
    static std::string CueName(const AudioCueSO* cue) {
        for (const char* name : kCues)
            if (platform::AssetDatabase::Load<AudioCueSO>(std::string("audio/") + name) == cue)
                return name;
        return "?";
    }
    // The cues heard, in order, without those not named in `only`.
    std::vector<std::string> Heard(const std::vector<std::string>& only) const {
        std::vector<std::string> out;
        for (const std::string& cue : heard)
            if (std::find(only.begin(), only.end(), cue) != only.end())
                out.push_back(cue);
        return out;
    }

    static constexpr const char* kCues[] = {
        "BowString",       "ShotgunPump", "ShotgunInsertShell", "RifleMagazineOut",
        "RifleMagazineIn", "RifleCharge", "CrossbowCrank",      "CrossbowBoltPlace"};

    InventoryItemDataPtr stack;
    std::vector<std::string> heard;
};

int Bullets(const RangedWeapon* weapon) {
    return weapon->Ammo()->GetRemainingBullets();
}

TEST_F(FirearmPlayTest, TheRifleFromTheBagShootsAZombieDeadCountingDownAndReloadsWithItsSounds) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    const Vector3 start = survivor->transform()->position();
    ZombieDamageTarget* zombie = Zombie(start + Vector3(0, 0, 7), 100.0f, "zombie-1");

    RangedWeapon* rifle = EquipFromBag("RangedRifleAK47", 1.0f);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->Ammo()->GetAmmoText(), "30/30") << "the magazine the stack left full";
    SpreadController* spread = rifle->Spread();
    ASSERT_NE(spread, nullptr);
    ASSERT_TRUE(AimUp());
    EXPECT_FLOAT_EQ(spread->CurrentSpreadNormalized(), 0.0f);

    // Held at the end of the stick it fires round after round until the
    // zombie is dead; the magazine text counts every round down.
    std::vector<std::string> texts{rifle->Ammo()->GetAmmoText()};
    float widest = 0.0f;
    AimStick(0.0f, 1.0f);
    const bool died = platform::Engine::RunUntil(
        [&] {
            const std::string text = rifle->Ammo()->GetAmmoText();
            if (text != texts.back())
                texts.push_back(text);
            widest = std::max(widest, spread->CurrentSpreadNormalized());
            return zombie->IsDead();
        },
        300, kFrame);
    AimStick(0.0f, 0.5f);
    ASSERT_TRUE(died) << "after " << texts.back();
    ASSERT_GE(texts.size(), 2u);
    for (size_t i = 1; i < texts.size(); ++i)
        EXPECT_EQ(texts[i], std::to_string(30 - static_cast<int>(i)) + "/30")
            << "one round at a time";
    EXPECT_LT(Bullets(rifle), 30);
    EXPECT_GT(widest, 0.0f) << "the spread grew with the shots";
    EXPECT_NEAR(stack->AmmoProgress(), Bullets(rifle) / 30.0f, 1e-4f)
        << "the stack keeps the magazine's share";
    // Let go, the spread falls back after its hold.
    platform::Engine::RunFrames(60, kFrame);
    EXPECT_LT(spread->CurrentSpreadNormalized(), widest);
    EXPECT_FLOAT_EQ(spread->CurrentSpreadNormalized(), 0.0f);

    // The reload button refills the magazine, its sounds in their order.
    heard.clear();
    PressReload();
    PlayerRangeWeaponSequence* sequence = Range();
    ASSERT_EQ(sequence->StepIndex(), 1) << "reloading";
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return sequence->StepIndex() == 0; }, 200, kFrame));
    EXPECT_EQ(rifle->Ammo()->GetAmmoText(), "30/30");
    EXPECT_FLOAT_EQ(stack->AmmoProgress(), 1.0f);
    EXPECT_EQ(Heard({"RifleMagazineOut", "RifleMagazineIn", "RifleCharge"}),
              (std::vector<std::string>{"RifleMagazineOut", "RifleMagazineIn", "RifleCharge"}));
}

// The rifle's damage curve holds full damage up close and loses some of it
// towards its range: the smallest hit (no critical) on a zombie near and far.
TEST_F(FirearmPlayTest, TheRiflesHitsAreSofterFarAway) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    RangedWeapon* rifle = EquipFromBag("RangedRifleAK47", 1.0f);
    ASSERT_NE(rifle, nullptr);
    const Vector3 start = survivor->transform()->position();
    const auto smallestHit = [&](float distance, const char* id) {
        ZombieDamageTarget* zombie = Zombie(start + Vector3(0, 0, distance), 10000.0f, id);
        float health = zombie->GetHealth();
        float smallest = 1e9f;
        int hits = 0;
        AimUp();
        rifle->ReloadAmmo(1.0f, true);
        AimStick(0.0f, 1.0f);
        platform::Engine::RunUntil(
            [&] {
                if (zombie->GetHealth() < health) {
                    smallest = std::min(smallest, health - zombie->GetHealth());
                    health = zombie->GetHealth();
                    ++hits;
                }
                return hits >= 4;
            },
            400, kFrame);
        AimStick(0.0f, 0.5f);
        platform::Engine::RunFrames(10, kFrame);
        platform::Object::Destroy(zombie->gameObject());
        platform::Engine::RunFrame(kFrame);
        EXPECT_GE(hits, 1) << distance << " m";
        return smallest;
    };
    const float near = smallestHit(6.0f, "zombie-near");
    const float far = smallestHit(27.0f, "zombie-far");
    ASSERT_LT(near, 1e9f);
    ASSERT_LT(far, 1e9f);
    EXPECT_LT(far, near * 0.95f) << "near " << near << ", far " << far;
    EXPECT_GT(far, near * 0.65f) << "the curve ends at 0.7 of the damage at 30 m";
}

TEST_F(FirearmPlayTest, TheShotgunThrowsItsPelletsPumpsAndLoadsShellByShell) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    RangedWeapon* shotgun = EquipFromBag("RangedShotgunMP133", 1.0f);
    ASSERT_NE(shotgun, nullptr);
    auto* pump = shotgun->GetComponent<PumpShotgunController>();
    ASSERT_NE(pump, nullptr);
    PlayerRangeWeaponSequence* sequence = Range();
    ProjectileManager* projectiles = ProjectileManager::Instance();
    ASSERT_EQ(Bullets(shotgun), 6);

    // Three shots, each let go at the end of an aim: six pellets leave the
    // pool per shot, then the pump runs with its sound.
    for (int shot = 1; shot <= 3; ++shot) {
        SCOPED_TRACE(shot);
        ASSERT_TRUE(AimUp());
        // Held for a second, the aim outlasts the stick's release.
        AimStick(0.0f, 1.0f);
        platform::Engine::RunFrames(60, kFrame);
        const int before = projectiles->ActiveCount();
        heard.clear();
        AimStick(0.0f, 0.0f);
        ASSERT_TRUE(
            platform::Engine::RunUntil([&] { return Bullets(shotgun) == 6 - shot; }, 20, kFrame));
        EXPECT_EQ(projectiles->ActiveCount() - before, 6) << "the pellets of one shot";
        ASSERT_TRUE(platform::Engine::RunUntil(
            [&] { return pump->CurrentMovingState() != PumpShotgunController::MovingState::None; },
            10, kFrame))
            << "the pump after the shot";
        ASSERT_TRUE(platform::Engine::RunUntil(
            [&] { return pump->CurrentMovingState() == PumpShotgunController::MovingState::None; },
            60, kFrame));
        EXPECT_EQ(Heard({"ShotgunPump"}), std::vector<std::string>{"ShotgunPump"});
        ASSERT_TRUE(
            platform::Engine::RunUntil([&] { return sequence->StepIndex() == 0; }, 60, kFrame));
    }

    // The reload loads the three spent shells one at a time, a sound for
    // each, and pumps once at the end.
    platform::Engine::RunFrames(10, kFrame);
    heard.clear();
    std::vector<int> counts{Bullets(shotgun)};
    PressReload();
    ASSERT_EQ(sequence->StepIndex(), 1) << "reloading";
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            if (Bullets(shotgun) != counts.back())
                counts.push_back(Bullets(shotgun));
            return sequence->StepIndex() == 0;
        },
        300, kFrame));
    EXPECT_EQ(counts, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(Heard({"ShotgunInsertShell", "ShotgunPump"}),
              (std::vector<std::string>{"ShotgunInsertShell", "ShotgunInsertShell",
                                        "ShotgunInsertShell", "ShotgunPump"}));
    EXPECT_FALSE(pump->HasEmittedParticles()) << "no spent shell after a reload";
}

TEST_F(FirearmPlayTest, TheBowDrawsThroughTheReloadReleasesAndItsArrowSticksInAWall) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    const Vector3 start = survivor->transform()->position();
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(start + Vector3(0, 1, 9));
    wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(6, 4, 0.5f));
    DamageManager::Instance()->SetHitObstaclesLayerMask(1 << 0);  // the wall's layer

    RangedWeapon* bow = EquipFromBag("RangedBow", 0.0f);
    ASSERT_NE(bow, nullptr);
    auto* reload = bow->GetComponent<BowCustomReloadController>();
    ASSERT_NE(reload, nullptr);
    platform::Engine::RunFrame(kFrame);
    ASSERT_TRUE(reload->IsValid()) << "the survivor's hand and movement found";
    platform::Animator* bowAnimator =
        bow->transform()->Find("BowModel")->gameObject()->GetComponent<platform::Animator>();
    ASSERT_NE(bowAnimator, nullptr);
    platform::Animator* body = survivor->GetComponent<platform::Animator>();
    const int upper = HumanAnimatorHelper::GetUpperBodyRangeWeaponsLayerIndex();
    PlayerRangeWeaponSequence* sequence = Range();

    // The bow's and the survivor's upper-body states, each change recorded.
    std::vector<std::string> bowStates;
    std::vector<std::string> bodyStates;
    bool arrowInHand = false;
    const auto record = [&] {
        for (const char* state : {"Bow normal", "Bow prepare attack", "Bow shoot"})
            if (bowAnimator->GetCurrentAnimatorStateInfo(0).IsName(state) &&
                (bowStates.empty() || bowStates.back() != state))
                bowStates.push_back(state);
        for (const char* state : {"Aim Bow", "Bow Release"})
            if (body->GetCurrentAnimatorStateInfo(upper).IsName(state) &&
                (bodyStates.empty() || bodyStates.back() != state))
                bodyStates.push_back(state);
        arrowInHand = arrowInHand || reload->HeldArrow() != nullptr;
    };

    // Aimed empty, the bow reloads by itself: the string is drawn and the
    // arrow shows in the hand.
    AimStick(0.0f, 0.5f);
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            record();
            return sequence->StepIndex() == 1;
        },
        60, kFrame))
        << "the empty bow reloads while aimed";
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            record();
            return sequence->StepIndex() == 0;
        },
        120, kFrame));
    // Held to the end for a second, then let go.
    AimStick(0.0f, 1.0f);
    for (int frame = 0; frame < 60; ++frame) {
        record();
        platform::Engine::RunFrame(kFrame);
    }
    EXPECT_EQ(Bullets(bow), 1);
    EXPECT_TRUE(arrowInHand) << "the arrow sat in the hand through the reload";
    EXPECT_EQ(Heard({"BowString"}), std::vector<std::string>{"BowString"});
    BaseProjectile* held = reload->HeldArrow();
    ASSERT_NE(held, nullptr);

    // Let go, the arrow leaves, the bow plays its shot and the survivor its
    // release.
    AimStick(0.0f, 0.0f);
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            record();
            return Bullets(bow) == 0;
        },
        30, kFrame));
    EXPECT_EQ(reload->HeldArrow(), nullptr) << "the held arrow went back to the pool";
    platform::Engine::RunUntil(
        [&] {
            record();
            return false;
        },
        60, kFrame);
    EXPECT_EQ(bowStates, (std::vector<std::string>{"Bow normal", "Bow prepare attack", "Bow shoot",
                                                   "Bow normal"}));
    ASSERT_FALSE(bodyStates.empty());
    EXPECT_NE(std::find(bodyStates.begin(), bodyStates.end(), "Bow Release"), bodyStates.end());

    // The flown arrow is stuck in the wall and stays there.
    ArrowProjectile* stuck = nullptr;
    for (const platform::Ref<BaseProjectile>& projectile :
         ProjectileManager::Instance()->ProjectileInstances())
        if (auto* arrow = dynamic_cast<ArrowProjectile*>(projectile.Get());
            arrow != nullptr && arrow->HasHit())
            stuck = arrow;
    ASSERT_NE(stuck, nullptr);
    EXPECT_EQ(stuck->PiercedObject(), wall->transform());
    const Vector3 at = stuck->transform()->position();
    EXPECT_NEAR(at.z, wall->transform()->position().z, 0.6f);
    platform::Engine::RunFrames(50, kFrame);
    EXPECT_TRUE(stuck->HasHit());
    EXPECT_LT((stuck->transform()->position() - at).magnitude(), 1e-3f) << "it does not move";
}

}  // namespace
}  // namespace game
