// The shipped traps placed as a player places them in "Mission1": the trap
// from the bag onto the main weapon's slot by the inventory window, its HUD
// button, then the attack button held and let go; the trap lies where the
// survivor stood and a zombie that comes into its zone sets it off.
#include <gtest/gtest.h>

#include <string>

#include "app/PlayDriver.h"
#include "combat/TrapInstance.h"
#include "combat/ZombieDamageTarget.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "player/Survivor.h"

namespace game {
namespace {

namespace p = play;

class TrapPlayTest : public p::ShippedGameTest {
protected:
    // The trap of `kind` lying in the level; null when none.
    static TrapInstance* PlacedTrap(ItemIds kind) {
        return p::Nearest<TrapInstance>(
            [kind](TrapInstance* trap) { return trap->m_itemIds == kind; });
    }
    static int Carried(ItemIds kind) {
        int count = 0;
        for (const Inventory* inventory : {p::Body()->GetBag(), p::Body()->GetEquipment()})
            for (int i = 0; inventory != nullptr && i < inventory->SlotCount(); ++i)
                if (!inventory->GetSlot(i)->IsEmpty() &&
                    inventory->GetSlot(i)->InventoryItem()->Id() == kind)
                    count += inventory->GetSlot(i)->Quantity();
        return count;
    }

    // One trap of `kind` given into the bag, taken into the main weapon's
    // slot, in hand by its HUD button, and placed with the attack button.
    void Place(ItemIds kind) {
        Inventory* bag = p::Body()->GetBag();
        bag->AddItems(kind, 1);
        int stack = -1;
        for (int i = 0; i < bag->SlotCount() && stack < 0; ++i)
            if (!bag->GetSlot(i)->IsEmpty() && bag->GetSlot(i)->InventoryItem()->Id() == kind)
                stack = i;
        ASSERT_GE(stack, 0) << "the trap is in the bag";
        constexpr int kMainWeapon = 1;
        p::EquipFromBag(stack, kMainWeapon);
        ASSERT_FALSE(HasFatalFailure());
        auto isTrap = [kind](const InventoryItemSO* item) { return item->Id() == kind; };
        EquipmentUIButton* button = p::EquipmentButtonHolding(isTrap);
        ASSERT_NE(button, nullptr) << "a HUD button shows the trap; " << p::DescribeScreen();
        ASSERT_TRUE(p::PressHud("Weapons/" + button->gameObject()->name()));
        p::Step(20);
        ASSERT_TRUE(p::PressHud("Weapons/Melee Button", 3))
            << "the attack button; " << p::DescribeScreen();
        ASSERT_TRUE(p::StepUntil([kind] { return PlacedTrap(kind) != nullptr; }, 300))
            << "the trap is placed; " << p::DescribeScreen();
        p::Step(30);
    }
};

TEST_F(TrapPlayTest, EveryShippedTrapIsPlacedFromTheHandAndAZombieThatWalksInSetsItOff) {
    platform::LogCapture log;
    const platform::Random::ScopedSeed seed(p::PlaySeed(3));
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    p::TravelFromCityTo("Mission1");
    ASSERT_FALSE(HasFatalFailure());

    const ItemIds kinds[] = {ItemIds::SpikeTrap, ItemIds::BearTrap, ItemIds::AntipersonnelMine,
                             ItemIds::ClaymoreMine, ItemIds::ImprovisedMine};
    for (const ItemIds kind : kinds) {
        SCOPED_TRACE(ToString(kind));
        const platform::Vector3 at = p::SurvivorAt();
        Place(kind);
        ASSERT_FALSE(HasFatalFailure());
        TrapInstance* trap = PlacedTrap(kind);
        EXPECT_LT(p::FlatDistance(trap->transform()->position(), at), 1.5f)
            << "it lies where the survivor placed it";
        EXPECT_FALSE(trap->IsTriggered());
        EXPECT_EQ(Carried(kind), 0) << "the unit placed left the hand";
        EXPECT_TRUE(trap->PlacedByHuman());

        // The survivor steps out of the blast's reach to the trap's front; a
        // zombie then comes into its zone and chases the survivor, away along
        // the trap's forward, where a claymore's arc reaches.
        const platform::Vector3 trapAt = trap->transform()->position();
        const platform::Vector3 forward = trap->Forward();
        const platform::Vector3 front = trapAt + forward * 11.0f;
        p::WalkToward(
            front, [&] { return p::FlatDistance(p::SurvivorAt(), front) < 0.5f; }, 600);
        ZombieDamageTarget* zombie = p::Nearest<ZombieDamageTarget>([](ZombieDamageTarget* z) {
            return !z->IsDead() && z->gameObject()->activeInHierarchy();
        });
        ASSERT_NE(zombie, nullptr) << p::DescribeScreen();
        EXPECT_FALSE(trap->IsTriggered()) << "its owner walking off does not set it off";
        zombie->transform()->SetPosition(trapAt + forward * 0.2f);
        if (auto* body = zombie->GetComponent<platform::Rigidbody>())
            body->SetPosition(trapAt + forward * 0.2f);
        platform::Ref<TrapInstance> placed(trap);
        EXPECT_TRUE(p::StepUntil(
            [&] { return placed.Get() == nullptr || placed.Get()->IsTriggered(); }, 30))
            << "the zombie in its zone sets it off";
        if (placed.Get() != nullptr) {
            const int state = placed.Get()->GetServerStateIndex();
            EXPECT_TRUE(state == TrapInstance::STATE_TRIGGERED ||
                        state == TrapInstance::STATE_TRIGGERED_AT_ONCE)
                << "its networked state tells it went off: " << state;
        }
        p::Step(150);
    }
    EXPECT_EQ(p::LoggedErrors(log), "");
}

}  // namespace
}  // namespace game
