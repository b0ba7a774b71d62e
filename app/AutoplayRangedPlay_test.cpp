// The automatic play with a ranged weapon in the bag: before its first fight
// it readies the weapon in the main weapon slot through the inventory window,
// as a player does, and then its survivor's own play aims, shoots and
// reloads with it (under simple controls, which this start has on).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/RunnerTestSupport.h"
#include "app/testing/SeedSave.h"
#include "combat/IRangeWeaponListener.h"
#include "combat/RangedWeapon.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"

namespace survivor {
namespace {

// What the weapon in the survivor's hand did.
class RangedUse : public game::IRangeWeaponListener {
public:
    void Shoot(const game::PartialDamage&) override { ++shots; }
    void ReloadingStateChanged(bool reloadEnded) override { reloads += reloadEnded ? 1 : 0; }
    void AmmoChanged(game::AmmoModule*, bool) override {}
    void OnSkillsChanged() override {}
    void StopBeingUsed() override {}
    platform::GameObject* GetGameObject() const override { return nullptr; }

    // Listens to the ranged weapon in the main survivor's hand, once it
    // holds one.
    void Follow() {
        const game::SurvivorPlayer* player = game::SurvivorPlayer::MainLocalPlayer();
        const game::Survivor* body = player != nullptr ? player->GetSurvivor() : nullptr;
        const auto* hands = body != nullptr ? body->GetComponent<game::EquipmentHelper>() : nullptr;
        auto* weapon =
            hands != nullptr ? dynamic_cast<game::RangedWeapon*>(hands->PrimaryItem()) : nullptr;
        if (weapon == nullptr || weapon == m_weapon.Get())
            return;
        m_weapon = weapon;
        weapon->RegisterListener(this);
        held = weapon->GetUniqueItemId();
    }

    int shots = 0;
    int reloads = 0;
    game::ItemIds held = game::ItemIds::None;

private:
    platform::Ref<game::RangedWeapon> m_weapon;
};

using AutoplayRangedPlayTest = runner_test::RunnerShippedGameTest;

// A pistol fires once per press of the fire button, an automatic rifle while
// the button is held: the automatic play works both triggers.
TEST_F(AutoplayRangedPlayTest, ARangedWeaponInTheBagIsReadiedAndTheSurvivorShootsAndReloadsWithIt) {
    for (const game::ItemIds weapon :
         {game::ItemIds::RangedPistolP30, game::ItemIds::RangedRifleAK47}) {
        const std::string name(game::ItemIdsName(weapon));
        std::filesystem::remove_all(options.dataDir);
        seed::SeedOptions seeded;
        seeded.assetsDir = options.assetsDir;
        seeded.dataDir = options.dataDir;
        seeded.items = {{weapon, 1}};
        seeded.seed = 1;
        std::string error;
        {
            platform::LogCapture quiet;
            ASSERT_EQ(seed::SeedSave(seeded, error), 0) << name << ": " << error;
        }
        options.scene = "City";
        options.autoplay = true;
        options.seed = 1;
        options.seconds = 240.0;
        RangedUse use;
        options.afterFrame = [&use] {
            use.Follow();
            return use.shots >= 3 && use.reloads >= 1;
        };
        platform::LogCapture log;
        ASSERT_EQ(survivor::Run(options), 0) << name;
        EXPECT_TRUE(log.Contains("Autoplay: readies " + name + " in the main weapon slot")) << name;
        EXPECT_EQ(use.held, weapon) << name;
        EXPECT_GE(use.shots, 3) << name << ": the survivor's own play shoots";
        EXPECT_GE(use.reloads, 1) << name << ": and reloads";
        for (const platform::LogEntry& entry : log.Entries())
            EXPECT_EQ(entry.type, platform::LogType::Log) << name << ": " << entry.message;
    }
}

}  // namespace
}  // namespace survivor
