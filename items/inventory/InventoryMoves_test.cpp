/*
 * Checks moves between real inventories through their results: slot contents, return values,
 * change events, log lines, toasts and the exact sequence of viewer calls. Most tests run a table
 * of cases in a loop on one fixture, so each round first restores the state that the previous one
 * changed. The basic fixture uses a recording viewer that can refuse on demand. The backpack
 * fixture puts the real survivor viewer in its place, because wearing a pack has to resize the
 * bag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryMoveTestSupport.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "player/SurvivorInventoryUser.h"

using namespace game;
using game::testing::FeedbackRecorder;
using game::testing::InventoryTest;
using game::testing::RecordingUser;
using game::testing::TestBackpackSO;
using Calls = std::vector<std::string>;

namespace {

// Indices into the inventory that EmptyEquipmentInventory builds; the expectations hold only while
// its slot order stays the same.
constexpr int MAIN = 1;
constexpr int SECONDARY = 2;
constexpr int BACKPACK = 6;
constexpr int LOOSE = 7;

// Supplies the items, three inventories and the recorders. GoogleTest builds a new fixture for
// each test, but the cases inside one test share it.
class InventoryMovesTest : public InventoryTest {
protected:
    const InventoryItemSO* rifle = Make({.id = ItemIds::RangedRifleAK47,
                                         .category = ItemCategories::Weapon,
                                         .slotType = InventorySlotType::MainWeapon});
    const InventoryItemSO* pistol = Make({.id = ItemIds::RangedRifleMP5,
                                          .category = ItemCategories::Weapon,
                                          .slotType = InventorySlotType::MainWeapon});
    const InventoryItemSO* bandage = Make({.id = ItemIds::CleanBandage,
                                           .maxStack = 10,
                                           .category = ItemCategories::Consumable,
                                           .slotType = InventorySlotType::UsableItem});
    const InventoryItemSO* helmet = Make({.id = ItemIds::Tier1Helmet,
                                          .category = ItemCategories::Clothes,
                                          .slotType = InventorySlotType::Head});
    // With no slot type it fits no equipment slot, which sends it down the stacking and free-slot
    // path.
    const InventoryItemSO* plank =
        Make({.id = ItemIds::Cloth, .slotType = InventorySlotType::None});
    // The maximum of 10 is the limit behind the merge figures in the tests below.
    const InventoryItemSO* rope = Make({.id = ItemIds::Rope, .maxStack = 10});
    const InventoryItemSO* fist = Make({.id = ItemIds::UnarmedFist,
                                        .category = ItemCategories::Weapon,
                                        .slotType = InventorySlotType::MainWeapon});
    const TestBackpackSO smallPack{ItemIds::Backpacksack, 2};
    const TestBackpackSO bigPack{ItemIds::Militarybackpack, 4};

    // Held by pointer so that a case can swap in a new, empty set of equipment.
    std::unique_ptr<Inventory> equipment = Inventory::EmptyEquipmentInventory();
    Inventory bag{InventoryTypes::Bag, 4, "bag", 0};
    Inventory chest{InventoryTypes::Chest, 4, "chest", 0};
    RecordingUser user;
    FeedbackRecorder feedback;

    // Writes straight into the slot, past the viewer and the placing rules, and replaces whatever
    // was there. Each call makes a separate stack at full durability, so two stacks of one item
    // can merge.
    static void Put(Inventory& inventory, int index, const InventoryItemSO* item, int quantity) {
        inventory.GetSlot(index)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(item, quantity, Rarity::R1, 1.0f));
    }
    static ItemIds IdAt(const Inventory& inventory, int index) {
        const InventorySlot* slot = inventory.GetSlot(index);
        return slot->IsEmpty() ? ItemIds::None : slot->InventoryItem()->Id();
    }
    // Empty slots count as 0, so a position in the result is also the slot index.
    static std::vector<int> Quantities(const Inventory& inventory) {
        std::vector<int> result;
        for (const auto& slot : inventory.GetSlots())
            result.push_back(slot->IsEmpty() ? 0 : slot->Quantity());
        return result;
    }
};

// Walks the typed branch: empty main slot, secondary slot, refusal and exchange, and then the
// free-slot path for an untyped item. The bag's slots do not auto-apply, so no case expects a
// CanRemove call.
TEST_F(InventoryMovesTest, AddItemIntelligentPlacesItemsInTheStandardEquipment) {
    struct Case {
        const char* name;
        const InventoryItemSO* item;
        bool mainTaken;
        bool secondaryTaken;
        bool canSwitch;
        bool placed;
        int landsAt;  // -1: stays in the bag
        Calls calls;
    };
    const std::string ak = ToString(ItemIds::RangedRifleAK47);
    const std::string mp5 = ToString(ItemIds::RangedRifleMP5);
    const Case cases[] = {
        {"weapon to empty main",
         rifle,
         false,
         false,
         false,
         true,
         MAIN,
         {"CanUse " + ak, "Use " + ak}},
        {"weapon to secondary",
         rifle,
         true,
         false,
         false,
         true,
         SECONDARY,
         {"CanUse " + ak, "Use " + ak}},
        {"weapon refused", rifle, true, true, false, false, -1, {}},
        {"weapon exchanged with main",
         rifle,
         true,
         true,
         true,
         true,
         MAIN,
         {"CanUse " + ak, "Remove " + mp5 + " switch 1", "Use " + ak}},
        {"consumable to secondary",
         bandage,
         false,
         false,
         false,
         true,
         SECONDARY,
         {"CanUse " + ToString(ItemIds::CleanBandage), "Use " + ToString(ItemIds::CleanBandage)}},
        {"untyped item to loose slot", plank, false, false, false, true, LOOSE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        equipment = Inventory::EmptyEquipmentInventory();
        // The equipment was just replaced, so the viewer has to be attached again for its calls to
        // be recorded.
        equipment->SetViewer(&user);
        bag.Clear();
        // The source slot is emptied through its parent, so the bag's slots must point back to the
        // bag before the move.
        bag.RefreshParentToAllSlots();
        user.calls.clear();
        // A different weapon from the one being moved, so an exchange shows up as the pistol
        // arriving in the bag.
        if (c.mainTaken)
            Put(*equipment, MAIN, pistol, 1);
        if (c.secondaryTaken)
            Put(*equipment, SECONDARY, pistol, 1);
        Put(bag, 0, c.item, 1);

        EXPECT_EQ(equipment->AddItemIntelligent(*bag.GetSlot(0), c.canSwitch), c.placed);
        if (c.landsAt >= 0) {
            EXPECT_EQ(IdAt(*equipment, c.landsAt), c.item->Id());
        }
        // The bag keeps the item, receives the exchanged one, or is emptied.
        const ItemIds inBag = c.landsAt < 0 ? c.item->Id()
                              : c.canSwitch ? ItemIds::RangedRifleMP5
                                            : ItemIds::None;
        EXPECT_EQ(IdAt(bag, 0), inBag);
        EXPECT_EQ(user.calls, c.calls);
    }
}

// Seven units meet stacks of 3 and 5. The later stack takes five and reaches 10, then the earlier
// one takes the other two and reaches 5.
TEST_F(InventoryMovesTest, AddItemIntelligentFillsTheLaterPartialStackFirst) {
    Put(bag, 0, rope, 3);
    Put(bag, 1, rope, 5);
    Put(chest, 2, rope, 7);
    std::vector<InventoryChangedReasons> chestChanges;
    auto connection = chest.InventoryChanged.Connect(
        [&](InventoryChangedReasons reason, InventorySlot*) { chestChanges.push_back(reason); });

    EXPECT_TRUE(bag.AddItemIntelligent(*chest.GetSlot(2), true));
    EXPECT_EQ(Quantities(bag), (std::vector<int>{5, 10, 0, 0}));
    EXPECT_TRUE(chest.GetSlot(2)->IsEmpty());
    // A single event for seven units: the source reports the final removal and not each unit
    // taken.
    EXPECT_EQ(chestChanges, std::vector{InventoryChangedReasons::ItemRemoved});
}

// A false result can still mean that units moved. In the second case the stack of 8 takes two of
// the four to reach 10, and two stay in the chest.
TEST_F(InventoryMovesTest, AddItemIntelligentIntoAFullBagKeepsWhatFindsNoRoom) {
    struct Case {
        const char* name;
        int partialRope;  // quantity of the bag's rope stack, 0 for none
        std::vector<int> bagAfter;
        int leftInChest;
    };
    const Case cases[] = {
        {"no room", 0, {1, 1, 1, 1}, 4},
        {"partial room", 8, {10, 1, 1, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feedback.errors.clear();
        // Filling all four slots also overwrites what the previous case left, so no clearing is
        // needed.
        for (int i = 0; i < 4; ++i)
            Put(bag, i, plank, 1);
        // Replaces the first plank, so the bag stays full in slots while one stack still has room.
        if (c.partialRope > 0)
            Put(bag, 0, rope, c.partialRope);
        Put(chest, 0, rope, 4);

        EXPECT_FALSE(bag.AddItemIntelligent(*chest.GetSlot(0), false));
        EXPECT_EQ(Quantities(bag), c.bagAfter);
        EXPECT_EQ(chest.GetSlot(0)->Quantity(), c.leftInChest);
        EXPECT_EQ(feedback.errors, Calls{"INVENTORY_FULL_ERROR"});
    }
}

// The moved stack is the bag's only rope. If it counted as its own partial stack, each round would
// add and take the same unit and the loop would not end. It moves to the first free slot instead.
TEST_F(InventoryMovesTest, AddItemIntelligentWithinOneInventoryNeverMergesAStackIntoItself) {
    Put(bag, 2, rope, 4);
    EXPECT_TRUE(bag.AddItemIntelligent(*bag.GetSlot(2), false));
    EXPECT_EQ(Quantities(bag), (std::vector<int>{4, 0, 0, 0}));
}

// The third and fourth cases must change nothing: one has a different item, the other an empty
// target with no item to count units for.
TEST_F(InventoryMovesTest, MergeItemMovesUnitsOneByOneUpToTheMaximum) {
    struct Case {
        const char* name;
        const InventoryItemSO* targetItem;  // null: the target slot is empty
        int target;
        int source;
        int targetAfter;
        int sourceAfter;
        int quantityEvents;
    };
    const Case cases[] = {
        {"all of it", rope, 4, 3, 7, 0, 3},
        {"up to the maximum", rope, 8, 5, 10, 3, 2},
        {"different item", plank, 4, 3, 4, 3, 0},
        {"empty target", nullptr, 0, 3, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bag.Clear();
        bag.RefreshParentToAllSlots();
        if (c.targetItem != nullptr)
            Put(bag, 0, c.targetItem, c.target);
        Put(chest, 1, rope, c.source);
        int events = 0;
        auto connection =
            bag.InventoryChanged.Connect([&](InventoryChangedReasons reason, InventorySlot* slot) {
                // Checked inside the handler, so an event with another reason or for another slot
                // fails the case even if the count is right.
                EXPECT_EQ(reason, InventoryChangedReasons::ItemQuantityChanged);
                EXPECT_EQ(slot, bag.GetSlot(0));
                ++events;
            });

        bag.MergeItem(0, *chest.GetSlot(1));
        EXPECT_EQ(bag.GetSlot(0)->Quantity(), c.targetAfter);
        EXPECT_EQ(chest.GetSlot(1)->Quantity(), c.sourceAfter);
        EXPECT_EQ(chest.GetSlot(1)->IsEmpty(), c.sourceAfter == 0);
        // One event per unit moved: going from 8 to 10 gives two, although the source offered
        // five.
        EXPECT_EQ(events, c.quantityEvents);
    }
}

// A split takes units off a stack into a stack of their own in the first
// free slot; merging them back restores the one stack.
TEST_F(InventoryMovesTest, SplittingAStackAndMergingItBackKeepsEveryUnit) {
    Put(bag, 0, rope, 7);
    InventorySlot& source = *bag.GetSlot(0);
    // Has no parent, so it stands outside the bag until it is placed and does not count towards
    // the bag's contents.
    InventorySlot part(InventorySlotType::All, rope, 3, Rarity::R1, 1.0f, nullptr);
    source.RemoveQuantity(3);
    ASSERT_FALSE(bag.IsFull());
    InventorySlot* placed = bag.AddItemInFirstFreeSpot(part);
    ASSERT_EQ(placed, bag.GetSlot(1));
    EXPECT_EQ(source.Quantity(), 4);
    EXPECT_EQ(placed->Quantity(), 3);
    EXPECT_NE(placed->InventoryItemData(), source.InventoryItemData()) << "stacks of their own";
    // Four and three again make seven: no unit was lost or doubled by the split.
    EXPECT_EQ(bag.GetItemCount(ItemIds::Rope), 7);

    // The placed slot belongs to the bag, so using up its three units also clears it there.
    bag.MergeItem(0, *placed);
    EXPECT_EQ(source.Quantity(), 7);
    EXPECT_TRUE(bag.GetSlot(1)->IsEmpty());
}

// Covers both directions of an exchange. Call order matters: dragging the equipped rifle onto the
// bag asks first whether it may leave, then whether the pistol may be used. A misfit expects no
// calls at all, and the forced case expects the same calls as an ordinary exchange.
TEST_F(InventoryMovesTest, SwitchItemsIsVettedByTheViewer) {
    const std::string ak = ToString(ItemIds::RangedRifleAK47);
    const std::string mp5 = ToString(ItemIds::RangedRifleMP5);
    struct Case {
        const char* name;
        bool intoEquipment;  // else the equipped rifle is dragged onto the bag
        const InventoryItemSO* fromBag;
        bool refuseUse;
        bool refuseRemove;
        bool bagAccepts;
        bool force;
        bool exchanged;
        Calls calls;
        const char* log;
        const char* toast;
    };
    const Case cases[] = {
        {"onto the equipped weapon",
         true,
         pistol,
         false,
         false,
         true,
         false,
         true,
         {"CanUse " + mp5, "Remove " + ak + " switch 1", "Use " + mp5},
         nullptr,
         nullptr},
        {"use refused",
         true,
         pistol,
         true,
         false,
         true,
         false,
         false,
         {"CanUse " + mp5},
         "refused by the viewer",
         nullptr},
        {"misfit", true, helmet, false, false, true, false, false, {}, nullptr, nullptr},
        {"bag accepts nothing",
         true,
         pistol,
         false,
         false,
         false,
         false,
         false,
         {},
         nullptr,
         "INVENTORY_ERROR_DONT_ACCEPT_ITEMS"},
        {"forced",
         true,
         pistol,
         false,
         false,
         false,
         true,
         true,
         {"CanUse " + mp5, "Remove " + ak + " switch 1", "Use " + mp5},
         nullptr,
         nullptr},
        {"equipped weapon onto the bag",
         false,
         pistol,
         false,
         false,
         true,
         false,
         true,
         {"CanRemove " + ak, "CanUse " + mp5, "Remove " + ak + " switch 1", "Use " + mp5},
         nullptr,
         nullptr},
        {"removal refused",
         false,
         pistol,
         false,
         true,
         true,
         false,
         false,
         {"CanRemove " + ak},
         "[ERROR] Can't remove the item",
         nullptr},
        {"misfit onto the bag",
         false,
         helmet,
         false,
         false,
         true,
         false,
         false,
         {},
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        equipment = Inventory::EmptyEquipmentInventory();
        equipment->SetViewer(&user);
        // The inventory that receives the call consults its own viewer, and either of the two can
        // be that inventory here.
        bag.SetViewer(&user);
        bag.ToggleAcceptItems(c.bagAccepts);
        Put(*equipment, MAIN, rifle, 1);
        Put(bag, 0, c.fromBag, 1);
        user.refuseUse = c.refuseUse;
        user.refuseRemove = c.refuseRemove;
        user.calls.clear();
        feedback.errors.clear();
        platform::LogCapture log;

        // The exchange is called on the inventory that owns the drop target, with the dragged slot
        // as argument.
        const bool result = c.intoEquipment
                                ? equipment->SwitchItems(MAIN, *bag.GetSlot(0), c.force)
                                : bag.SwitchItems(0, *equipment->GetSlot(MAIN), c.force);
        EXPECT_EQ(result, c.exchanged);
        EXPECT_EQ(IdAt(*equipment, MAIN), c.exchanged ? c.fromBag->Id() : ItemIds::RangedRifleAK47);
        EXPECT_EQ(IdAt(bag, 0), c.exchanged ? ItemIds::RangedRifleAK47 : c.fromBag->Id());
        // Stacks change places but slots do not, so each slot must still name its own inventory as
        // parent, even after a refusal.
        EXPECT_EQ(equipment->GetSlot(MAIN)->GetParentInventory(), equipment.get());
        EXPECT_EQ(bag.GetSlot(0)->GetParentInventory(), &bag);
        EXPECT_EQ(user.calls, c.calls);
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(c.log));
        }
        // A refusal by the viewer reaches the log but raises no toast; only the accept check does.
        EXPECT_EQ(feedback.errors, c.toast != nullptr ? Calls{c.toast} : Calls{});
    }
}

// The fist is overwritten, not handed back, so the bag slot ends up empty. A real weapon blocks
// the move and both slots keep their contents.
TEST_F(InventoryMovesTest, MovingIntoAnOccupiedSlotOnlyReplacesTheBareFist) {
    struct Case {
        const char* name;
        const InventoryItemSO* occupant;
        bool moved;
    };
    const Case cases[] = {
        {"bare fist", fist, true},
        {"real weapon", pistol, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        equipment = Inventory::EmptyEquipmentInventory();
        Put(*equipment, MAIN, c.occupant, 1);
        Put(bag, 0, rifle, 1);
        platform::LogCapture log;

        EXPECT_EQ(equipment->AddItemAndRemoveFromPreviousInventory(MAIN, *bag.GetSlot(0)), c.moved);
        EXPECT_EQ(IdAt(*equipment, MAIN), c.moved ? ItemIds::RangedRifleAK47 : c.occupant->Id());
        EXPECT_EQ(IdAt(bag, 0), c.moved ? ItemIds::None : ItemIds::RangedRifleAK47);
    }
}

// Both weapon slots are taken, so the exchange is tried, but the loot slot has no inventory to
// receive the pistol. The result must be false, or a caller could discard loot that was never
// placed.
TEST_F(InventoryMovesTest, AFreeStandingStackIsNotReportedPlacedWhenItCannotBeExchanged) {
    Put(*equipment, MAIN, pistol, 1);
    Put(*equipment, SECONDARY, pistol, 1);
    InventorySlot loot(InventorySlotType::All, rifle, 1, Rarity::R1, 1.0f, nullptr);
    EXPECT_FALSE(equipment->AddItemIntelligent(loot, true));
    EXPECT_EQ(loot.Quantity(), 1);
}

// Needs the real survivor viewer: an exchange of bags between two inventories is refused for any
// other viewer type, the recording one included.
class BackpackMovesTest : public InventoryMovesTest {
protected:
    void SetUp() override {
        InventoryMovesTest::SetUp();
        player = platform::GameObject::Create("Survivor")->AddComponent<SurvivorInventoryUser>();
        // The player receives the equipment's raw address, so these tests empty the equipment
        // between cases and do not replace it.
        player->SetInventories(equipment.get(), &survivorBag);
        equipment->SetViewer(player);
        survivorBag.SetViewer(player);
    }
    // Wears `pack` with its slots added to the bag.
    void Wear(const InventoryItemSO* pack) {
        Put(chest, 3, pack, 1);
        // Goes through a real move and not Put, because the viewer's use call is what adds the
        // pack's slots. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(equipment->AddItemAndRemoveFromPreviousInventory(BACKPACK, *chest.GetSlot(3)));
    }

    Inventory survivorBag{InventoryTypes::Bag, Inventory::MIN_BAG_SIZE, "bag", 0};
    SurvivorInventoryUser* player = nullptr;
};

// The expected sizes imply a base of 8 slots: 10 with the small pack and 12 with the big one. In
// the second case slot 11 disappears, so the next pack must be found again after packing. In the
// third, ten ropes and the returned big pack need 11 slots where the small pack leaves 10, so the
// exchange is refused.
TEST_F(BackpackMovesTest, ExchangingBackpacksResizesTheBag) {
    struct Case {
        const char* name;
        bool wearBig;  // else the small one is worn and the big one is next
        int stacks;    // filled bag slots besides the next backpack
        int nextAt;    // bag slot of the next backpack
        bool exchanged;
        int bagSize;
    };
    const Case cases[] = {
        {"to a bigger one", false, 3, 2, true, 12},
        {"to a smaller one from a dropped slot", true, 5, 11, true, 10},
        {"to a smaller one that cannot hold the stacks", true, 10, 11, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InventoryItemSO* worn = c.wearBig ? &bigPack : &smallPack;
        const InventoryItemSO* next = c.wearBig ? &smallPack : &bigPack;
        equipment->DeleteItem(BACKPACK);
        // Trims the bag back to its minimum: nothing on the first round, then four slots after a
        // case that ended at 12 and two after one that ended at 10.
        survivorBag.RemoveSlotsToInventory(survivorBag.SlotCount() - Inventory::MIN_BAG_SIZE);
        survivorBag.Clear();
        survivorBag.RefreshParentToAllSlots();
        Wear(worn);
        // Skips the slot kept for the next pack and counts only the ropes placed: three stacks
        // around slot 2 go to slots 0, 1 and 3.
        for (int i = 0, put = 0; put < c.stacks; ++i) {
            if (i != c.nextAt) {
                Put(survivorBag, i, rope, 1);
                ++put;
            }
        }
        Put(survivorBag, c.nextAt, next, 1);

        EXPECT_EQ(equipment->SwitchItems(BACKPACK, *survivorBag.GetSlot(c.nextAt), false),
                  c.exchanged);
        EXPECT_EQ(survivorBag.SlotCount(), c.bagSize);
        EXPECT_EQ(IdAt(*equipment, BACKPACK), c.exchanged ? next->Id() : worn->Id());
        int ropes = 0;
        int packs = 0;
        for (const auto& slot : survivorBag.GetSlots()) {
            // Counts slots and not units, so packing may neither lose a rope stack nor merge two
            // of them.
            ropes += !slot->IsEmpty() && slot->InventoryItem() == rope ? 1 : 0;
            packs += !slot->IsEmpty() && slot->InventoryItem()->Category() == ItemCategories::Bag;
        }
        EXPECT_EQ(ropes, c.stacks);
        // Exactly one pack in the bag either way: the old one after an exchange, the next one
        // after a refusal.
        EXPECT_EQ(packs, 1);
        // The last slots belong to the worn backpack.
        const InventoryItemSO* owner = c.exchanged ? next : worn;
        // Two slots when the small pack ends up worn, otherwise four. In a bag of 12 with the big
        // pack, slots 8 to 11 must name it as their source and the others none.
        const int owned = c.exchanged ? (c.wearBig ? 2 : 4) : 4;
        for (int i = 0; i < survivorBag.SlotCount(); ++i)
            EXPECT_EQ(survivorBag.GetSlot(i)->Source(),
                      i >= survivorBag.SlotCount() - owned ? owner : nullptr)
                << i;
    }
}

// A pack may come off only while the slots it added are empty; otherwise the stacks in them would
// have no place.
TEST_F(BackpackMovesTest, ABackpackWhoseSlotsHoldItemsCannotBeTakenOff) {
    struct Case {
        const char* name;
        bool filledOwnSlot;
        bool moved;
        int bagSize;
    };
    const Case cases[] = {
        {"its slots are empty", false, true, Inventory::MIN_BAG_SIZE},
        {"one of its slots holds a stack", true, false, Inventory::MIN_BAG_SIZE + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chest.Clear();
        chest.RefreshParentToAllSlots();
        // The receiving inventory's viewer is the one asked about removal, so without this the
        // chest would take the pack unvetted.
        chest.SetViewer(player);
        feedback.errors.clear();
        Wear(&bigPack);
        // Also stops the test if Wear failed, since the helper's own assertion cannot.
        ASSERT_EQ(survivorBag.SlotCount(), Inventory::MIN_BAG_SIZE + 4);
        // The second of the four added slots, so the stack lies in the part of the bag that the
        // pack provides.
        if (c.filledOwnSlot)
            Put(survivorBag, Inventory::MIN_BAG_SIZE + 1, rope, 1);
        platform::LogCapture log;

        EXPECT_EQ(chest.AddItemAndRemoveFromPreviousInventory(0, *equipment->GetSlot(BACKPACK)),
                  c.moved);
        EXPECT_EQ(survivorBag.SlotCount(), c.bagSize);
        EXPECT_EQ(IdAt(chest, 0), c.moved ? ItemIds::Militarybackpack : ItemIds::None);
        // The refusal is reported twice, as a toast for the player and as a warning in the log; a
        // successful move must produce neither.
        EXPECT_EQ(feedback.errors, c.moved ? Calls{} : Calls{"INVENTORY_BACKPACK_ERROR"});
        EXPECT_EQ(log.Contains(platform::LogType::Warning, "[WARNING] Can't remove the item"),
                  !c.moved);
    }
}

}  // namespace
