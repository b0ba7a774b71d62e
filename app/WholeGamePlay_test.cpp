// The whole game played headless on its own content from a fresh data
// folder, as a player plays it: the first start, the tutorial level through
// its dialogs and key lock, the world map on to the city, out through the
// city's exit onto the world map and by the "Mission1" marker into the
// campaign mission, a bandage readied on a HUD button through the inventory
// window and used in the fights when health runs low, a zombie killed in
// melee, the truck's chest looted for a pistol that kills another zombie by
// the HUD's ranged button, a zombie's body looted, a pick-up gathered, the
// walk out through the level's exit and home by the city's marker with the
// loot in the bag; then the save on disk read back by `survivor save show`.
// The same play twice, on one seed and a fixed clock, writes the same save
// bytes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "app/PlayDriver.h"
#include "app/SaveShow.h"
#include "camera_hud/EquipmentUIButton.h"
#include "combat/AmmoModule.h"
#include "combat/PlayerRangeWeaponSequence.h"
#include "combat/RangedWeapon.h"
#include "combat/ZombieDamageTarget.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/BaseGatherSource.h"
#include "needs/ContextualActionManager.h"
#include "needs/LootableInventory.h"
#include "needs/PickupSource.h"
#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/math/Random.h"
#include "platform/time/Clock.h"
#include "player/PlayerDamageTarget.h"
#include "world_map/LevelDifficultyUI.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionInfoWindow.h"
#include "world_map/TutorialController.h"
#include "world_map/WorldMapConnection.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
namespace p = play;

// The seed of the single play (the replay test takes one of its own).
constexpr std::int32_t kSeed = 1;

// The items in the bag, by id, for checks and messages.
std::map<std::string, int> BagContents() {
    std::map<std::string, int> items;
    const Survivor* body = p::Body();
    Inventory* bag = body != nullptr ? body->GetBag() : nullptr;
    if (bag == nullptr)
        return items;
    for (int i = 0; i < bag->SlotCount(); ++i)
        if (const InventoryItemSO* item = bag->GetSlot(i)->InventoryItem())
            items[ToString(item->Id())] += bag->GetSlot(i)->Quantity();
    return items;
}
int ItemCount(const std::map<std::string, int>& items) {
    int count = 0;
    for (const auto& entry : items)
        count += entry.second;
    return count;
}
std::string Describe(const std::map<std::string, int>& items) {
    std::string out;
    for (const auto& [id, quantity] : items)
        out += (out.empty() ? "" : ", ") + id + " x" + std::to_string(quantity);
    return out.empty() ? "nothing" : out;
}

using p::FlatDistance;
using p::Nearest;
using p::SurvivorAt;

class WholeGamePlayTest : public p::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        m_data = Root() / "data";
    }

    // Stage 3: from the city on foot out to the world map, a tap on the
    // mission's marker and on its window's travel button, into "Mission1".
    void TravelToMission1() { p::TravelFromCityTo("Mission1"); }

    // What the contextual button offers and what `loot`'s own source stands
    // at, for failure messages.
    static std::string OffersNear(const LootableInventory* loot) {
        std::string out;
        const auto* user =
            p::Body() != nullptr ? p::Body()->GetComponent<ContextualActionUser>() : nullptr;
        const ContextualActionSource* active =
            user != nullptr ? user->ActiveContextualActionSource() : nullptr;
        out += "offered: " + (active != nullptr ? active->gameObject()->name() + " (" +
                                                      std::string(ToString(active->Type())) + ")"
                                                : std::string("nothing"));
        if (loot == nullptr)
            return out + "; the loot is gone";
        out += "; the loot's object is " +
               std::string(loot->gameObject()->activeInHierarchy() ? "shown" : "hidden");
        for (const ContextualActionSource* source :
             loot->gameObject()->GetComponents<ContextualActionSource>())
            out += std::string("; its ") + std::string(ToString(source->Type())) + " source is " +
                   (source->enabled() ? "on" : "off") + ", " +
                   (source->IsRegistered() ? "registered" : "not registered") +
                   ", interactable: " + (loot->CanBeInteracted(user) ? "yes" : "no");
        return out;
    }

    // Walks to the nearest loot `accept` takes until the contextual button
    // offers it, then takes all it holds.
    template <class Accept>
    void LootNearest(Accept accept, const std::string& what) {
        LootableInventory* loot = Nearest<LootableInventory>([&](LootableInventory* found) {
            return accept(found) && !found->m_inventory.IsEmpty() &&
                   p::Reachable(found->transform()->position(), 1.2f);
        });
        ASSERT_NE(loot, nullptr) << what << ": none in the level; " << p::DescribeScreen();
        platform::Ref<LootableInventory> target(loot);
        ASSERT_TRUE(p::WalkToward(
            *loot->gameObject(),
            [&] {
                const Survivor* body = p::Body();
                const auto* user =
                    body != nullptr ? body->GetComponent<ContextualActionUser>() : nullptr;
                const ContextualActionSource* active =
                    user != nullptr ? user->ActiveContextualActionSource() : nullptr;
                return target.Get() != nullptr && active != nullptr &&
                       active->gameObject()->GetComponentInParent<LootableInventory>() ==
                           target.Get() &&
                       p::Hud()->HasContextualAction();
            },
            3000))
            << what << ": the contextual button offers it; "
            << FlatDistance(loot->transform()->position(), SurvivorAt()) << " m away; "
            << OffersNear(target.Get()) << "; " << p::DescribeScreen();
        p::TakeAllFromOfferedLoot(what);
    }

    // The pistol the survivor holds in hand, when it holds one.
    static const RangedWeapon* PistolInHand() {
        const auto* switcher =
            p::Body() != nullptr ? p::Body()->GetComponent<ActorStateSwitcher>() : nullptr;
        const auto* range =
            switcher != nullptr
                ? dynamic_cast<const PlayerRangeWeaponSequence*>(switcher->RunningSequence())
                : nullptr;
        return range != nullptr ? range->GetRangedWeapon() : nullptr;
    }
    // Takes the pistol in hand with its HUD button, then walks up to the
    // nearest living zombie and shoots it with the HUD's ranged button from a
    // few metres, reloading with the button's reload when the magazine is
    // out, until it dies.
    void KillNearestWithThePistol() {
        KillWithThePistol([](ZombieDamageTarget*) { return true; });
    }
    template <class Accept>
    void KillWithThePistol(Accept accept) {
        auto isPistol = [](const InventoryItemSO* item) {
            return item->Id() == ItemIds::RangedPistolP30;
        };
        // A hand that holds the tutorial's weapon leaves the pistol in the
        // bag: it goes onto the main weapon's slot by the inventory window.
        if (p::EquipmentButtonHolding(isPistol) == nullptr) {
            const Inventory* bag = p::Body()->GetBag();
            for (int i = 0; i < bag->SlotCount(); ++i)
                if (!bag->GetSlot(i)->IsEmpty() && isPistol(bag->GetSlot(i)->InventoryItem())) {
                    constexpr int kMainWeapon = 1;
                    p::EquipFromBag(i, kMainWeapon);
                    ASSERT_FALSE(HasFatalFailure());
                    break;
                }
        }
        EquipmentUIButton* button = p::EquipmentButtonHolding(isPistol);
        ASSERT_NE(button, nullptr)
            << "ranged: no HUD button shows the pistol; " << Describe(BagContents())
            << " in the bag; " << p::DescribeScreen();
        if (PistolInHand() == nullptr) {
            const std::string path = "Weapons/" + button->gameObject()->name();
            ASSERT_TRUE(p::PressHud(path))
                << "ranged: the pistol's button; " << p::DescribeScreen();
        }
        ASSERT_TRUE(p::StepUntil([] { return PistolInHand() != nullptr; }, 120))
            << "ranged: the survivor takes the pistol in hand; " << p::DescribeScreen();

        // A zombie that gives up the chase walks back to its path unhurt and
        // heals there: the survivor turns to another one then.
        auto pick = [&] {
            return Nearest<ZombieDamageTarget>([&](ZombieDamageTarget* found) {
                return !found->IsDead() && !found->IsInvulnerable() &&
                       found->gameObject()->activeInHierarchy() && accept(found) &&
                       p::Reachable(found->transform()->position(), 1.0f);
            });
        };
        ZombieDamageTarget* nearest = pick();
        ASSERT_NE(nearest, nullptr) << "ranged: no zombie to shoot; " << p::DescribeScreen();
        platform::Ref<ZombieDamageTarget> target(nearest);
        auto gone = [&] { return target.Get() == nullptr || target.Get()->IsDead(); };
        auto distance = [&] {
            return FlatDistance(target.Get()->transform()->position(), SurvivorAt());
        };
        int shots = 0;
        int hits = 0;
        int chase = 0;
        for (int round = 0; round < 200 && !gone(); ++round) {
            ASSERT_FALSE(p::Body()->GetComponent<PlayerDamageTarget>()->IsDead())
                << "ranged: the survivor died; " << p::DescribeScreen();
            p::HealWhenLow(target.Get());
            if (target.Get()->IsInvulnerable()) {
                if (ZombieDamageTarget* other = pick()) {
                    target = other;
                    continue;
                }
                // None other to shoot: it is followed back to its path, where
                // it can be hurt again.
                if (chase++ < 100)
                    --round;
                p::WalkToward(
                    *target.Get()->gameObject(),
                    [&] { return gone() || !target.Get()->IsInvulnerable() || distance() < 5.0f; },
                    80);
                if (distance() < 5.0f)
                    p::Step(10);
                continue;
            }
            if (distance() > 7.0f) {
                // One that walks off is followed: a long chase spends no rounds.
                if (chase++ < 100)
                    --round;
                p::WalkToward(
                    *target.Get()->gameObject(), [&] { return gone() || distance() < 6.0f; }, 80);
                continue;
            }
            const Vector3 way = target.Get()->transform()->position() - SurvivorAt();
            const Vector3 dir = Vector3(way.x, 0, way.z).normalized();
            if (distance() < 2.5f) {
                // Too close to aim: a step back first, half aside, turning
                // about the zombie's post rather than drawing it away until
                // it gives up and heals; the sides take turns, but never
                // toward the level's exit.
                auto backAside = [&dir](float side) {
                    return Vector3(-dir.x - side * dir.z, 0, -dir.z + side * dir.x).normalized();
                };
                float side = (round % 2 == 0) ? 1.0f : -1.0f;
                if (p::DistanceToAnExit(SurvivorAt() + backAside(side) * 3.0f) < 8.0f)
                    side = -side;
                const Vector3 back = backAside(side);
                p::HoldStick(back.x, back.z);
                p::StepUntil([&] { return gone() || distance() > 4.5f; }, 60);
                p::HoldStick(0, 0);
                p::Step(2);
                continue;
            }
            // A blow taken or a reload holds the pistol down for a moment.
            if (!p::StepUntil([] { return PistolInHand() != nullptr; }, 90)) {
                ADD_FAILURE() << "ranged: the pistol left the hand; " << p::DescribeScreen();
                return;
            }
            const RangedWeapon* pistol = PistolInHand();
            if (pistol->Ammo()->GetRemainingBullets() == 0) {
                ASSERT_TRUE(
                    p::PressHud("Weapons/" + button->gameObject()->name() + "/Reload Button"))
                    << "ranged: the reload button; " << p::DescribeScreen();
                p::Step(100);
                continue;
            }
            // A nudge of the stick turns the survivor to it; the button, held,
            // aims, and let go, the pistol fires.
            p::HoldStick(dir.x, dir.z);
            p::Step(3);
            p::HoldStick(0, 0);
            const float before = target.Get()->GetHealth();
            // The contextual button stands in the ranged button's place while
            // something near is offered (a body): a step aside, then again.
            if (!p::PressHud("Weapons/Ranged Button", 30)) {
                p::HoldStick(-dir.z, dir.x);
                p::Step(10);
                p::HoldStick(0, 0);
                p::Step(2);
                continue;
            }
            p::Step(10);
            ++shots;
            hits += gone() || target.Get()->GetHealth() < before ? 1 : 0;
        }
        ASSERT_TRUE(gone()) << "ranged: " << hits << " hits of " << shots << " shots; it has "
                            << target.Get()->GetHealth() << " of " << target.Get()->GetMaxHealth()
                            << " at " << distance() << " m; " << p::DescribeScreen();
        p::Step(20);
    }

    std::filesystem::path SaveFile() const { return m_data / "SaveGame_Survivor.crp"; }
    // The main save file in the data folder, as `survivor save show` prints it.
    nlohmann::json ShowSave() {
        const std::filesystem::path file = SaveFile();
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "the save: no " << file;
        std::ostringstream out, err;
        EXPECT_EQ(survivor::ShowSave(file, out, err), 0) << "the save: " << err.str();
        EXPECT_EQ(err.str(), "") << "the save";
        return nlohmann::json::parse(out.str(), nullptr, false);
    }

    // The whole path on the data folder `m_data`, ending in the city with the
    // game's save written; what the player brought home is kept in
    // `m_broughtHome`, what the pick-up gave in `m_gathered`.
    void PlayWholeGame() {
        // Stage 1 and 2: the first start and the tutorial level, on to the city.
        p::PlayTutorial();
        ASSERT_FALSE(HasFatalFailure());
        TravelToMission1();
        ASSERT_FALSE(HasFatalFailure());
        // A bandage readied on a HUD button for the fights.
        p::ReadyHealingItem();
        ASSERT_FALSE(HasFatalFailure());
        // Stage 4: a zombie killed in melee with the HUD's attack button.
        const float experienceBefore = p::Player()->Experience();
        p::KillNearest<ZombieDamageTarget>("Weapons/Melee Button", 3, 1.6f, "melee",
                                           [](ZombieDamageTarget*) { return true; });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(p::Player()->Experience(), experienceBefore) << "the melee kill gives experience";

        // Stage 5: the truck's chest, found once per player, looted: its
        // pistol goes to the survivor's hands.
        auto foundOnce = [](LootableInventory* loot) {
            return loot->OneTimeEventId() != OneTimeEvent::None;
        };
        if (const LootableInventory* chest = Nearest<LootableInventory>(foundOnce))
            m_chestEvent = chest->OneTimeEventId();
        LootNearest(foundOnce, "the truck's chest");
        ASSERT_FALSE(HasFatalFailure());

        // Stage 6: a zombie shot dead with the pistol by the HUD's ranged button.
        const float experienceBeforeShots = p::Player()->Experience();
        KillNearestWithThePistol();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(p::Player()->Experience(), experienceBeforeShots)
            << "the ranged kill gives experience";

        // Stage 7: a zombie's body looted; not every body carries something,
        // so more are shot until one does.
        {
            auto isBody = [](LootableInventory* loot) {
                const auto* body = loot->gameObject()->GetComponent<ZombieDamageTarget>();
                return body != nullptr && body->IsDead();
            };
            auto bodyWithLoot = [&] {
                return Nearest<LootableInventory>([&](LootableInventory* loot) {
                    return isBody(loot) && !loot->m_inventory.IsEmpty();
                });
            };
            for (int kill = 0; kill < 6 && bodyWithLoot() == nullptr; ++kill) {
                KillNearestWithThePistol();
                ASSERT_FALSE(HasFatalFailure());
            }
            ASSERT_NE(bodyWithLoot(), nullptr)
                << "a body: none of the killed zombies carried anything; " << p::DescribeScreen();
            // The button offers nothing while a zombie near hunts the survivor:
            // those are shot first, and again when one comes up while the
            // survivor walks to the body.
            const LootableInventory* withLoot = bodyWithLoot();
            const Vector3 body = withLoot->transform()->position();
            auto nearTheBody = [body](ZombieDamageTarget* zombie) {
                return FlatDistance(zombie->transform()->position(), body) <
                       ContextualActionManager::THREAT_RADIUS + 2.0f;
            };
            for (int attempt = 0; attempt < 3; ++attempt) {
                for (int kill = 0;
                     kill < 4 && Nearest<ZombieDamageTarget>([&](ZombieDamageTarget* z) {
                                     return !z->IsDead() && nearTheBody(z);
                                 }) != nullptr;
                     ++kill) {
                    KillWithThePistol(nearTheBody);
                    ASSERT_FALSE(HasFatalFailure());
                }
                if (p::WalkToward(
                        *withLoot->gameObject(), [] { return p::Offered<LootableInventory>(); },
                        1500))
                    break;
            }
            const auto bagBefore = BagContents();
            LootNearest(isBody, "a zombie's body");
            ASSERT_FALSE(HasFatalFailure());
            for (const auto& [id, quantity] : BagContents()) {
                const int before = bagBefore.count(id) != 0 ? bagBefore.at(id) : 0;
                if (quantity > before)
                    m_fromTheBody[id] = quantity - before;
            }
            EXPECT_FALSE(m_fromTheBody.empty())
                << "the body's loot reaches the bag; " << Describe(BagContents());
        }

        // Stage 8: a pick-up gathered by hand.
        {
            const auto bagBefore = BagContents();
            const int itemsBefore = ItemCount(bagBefore);
            // The nearest pick-ups in reach, tried in turn until one is offered.
            std::vector<platform::Ref<PickupSource>> tried;
            std::string misses;
            for (int attempt = 0; attempt < 4 && !p::Offered<BaseGatherSource>(); ++attempt) {
                PickupSource* pickup = Nearest<PickupSource>([&](PickupSource* found) {
                    return found->gameObject()->activeInHierarchy() &&
                           std::none_of(tried.begin(), tried.end(),
                                        [found](const auto& ref) { return ref.Get() == found; }) &&
                           p::Reachable(found->transform()->position(), 1.2f);
                });
                if (pickup == nullptr)
                    break;
                tried.emplace_back(pickup);
                p::WalkToward(
                    *pickup->gameObject(), [] { return p::Offered<BaseGatherSource>(); }, 2000,
                    0.1f);
                if (!p::StepUntil([] { return p::Offered<BaseGatherSource>(); }, 50))
                    misses += pickup->gameObject()->name() + " not offered " +
                              std::to_string(
                                  FlatDistance(pickup->transform()->position(), SurvivorAt())) +
                              " m away; ";
            }
            ASSERT_TRUE(p::Offered<BaseGatherSource>())
                << "gathering: no pick-up is offered (" << misses << "); " << p::DescribeScreen();
            ASSERT_TRUE(p::PressContextual());
            ASSERT_TRUE(p::StepUntil([&] { return ItemCount(BagContents()) > itemsBefore; }, 600))
                << "gathering: the pick-up reaches the bag; " << Describe(BagContents()) << "; "
                << p::DescribeScreen();
            for (const auto& [id, quantity] : BagContents())
                if (quantity > (bagBefore.count(id) != 0 ? bagBefore.at(id) : 0))
                    m_gathered = id;
        }
        const auto loot = BagContents();

        // Stage 9: out through the level's exit to the world map, then home
        // by the city's marker.
        p::WalkOutToTheWorldMap("Mission1");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(p::Tap("City Marker/Button")) << "world map: " << p::DescribeScreen();
        p::ArriveInCity("after the mission");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(BagContents(), loot) << "the loot is in the bag at home";
        m_broughtHome = loot;
        m_experience = p::Player()->Experience();
        // The city's first-visit prompt, answered; the save written on arrival
        // settles.
        p::AnswerTheNotificationsPrompt();
        ASSERT_FALSE(HasFatalFailure());
        p::Step(300);
    }

    std::filesystem::path m_data;
    std::map<std::string, int> m_broughtHome;
    // The one-time event of the truck's chest.
    OneTimeEvent m_chestEvent = OneTimeEvent::None;
    // What the zombie's body gave, by item id.
    std::map<std::string, int> m_fromTheBody;
    std::string m_gathered;
    float m_experience = 0.0f;
};

TEST_F(WholeGamePlayTest, AFreshGameIsPlayedFromTheFirstStartThroughAMissionBackToTheCity) {
    platform::LogCapture log(std::getenv("WHOLE_ECHO") != nullptr);
    // One seed, so a failure replays frame for frame.
    const platform::Random::ScopedSeed seed(p::PlaySeed(kSeed));
    PlayWholeGame();
    ASSERT_FALSE(HasFatalFailure());

    // The save on disk, read back as `survivor save show` prints it.
    const nlohmann::json save = ShowSave();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(save.contains("body")) << save.dump(1).substr(0, 2000);
    const nlohmann::json& body = save["body"];
    const nlohmann::json& player = body["m_serializablePlayer"];
    std::map<std::string, int> savedBag;
    for (const nlohmann::json& slot : player["m_bag"])
        if (slot["m_type"] != "None")
            savedBag[slot["m_type"].get<std::string>()] += slot["m_quantity"].get<int>();
    EXPECT_EQ(savedBag, m_broughtHome)
        << "the save's bag holds the loot brought home: " << Describe(savedBag);
    EXPECT_GT(savedBag[m_gathered], 0) << "the gathered " << m_gathered << " is in the save";
    for (const auto& [id, quantity] : m_fromTheBody)
        EXPECT_GE(savedBag[id], quantity) << "the body's " << id << " is in the save";
    std::map<std::string, int> savedEquipment;
    for (const nlohmann::json& slot : player["m_equipment"])
        if (slot["m_type"] != "None")
            savedEquipment[slot["m_type"].get<std::string>()] += slot["m_quantity"].get<int>();
    EXPECT_EQ(savedEquipment["RangedPistolP30"], 1)
        << "the chest's pistol is in the saved equipment: " << Describe(savedEquipment);
    // The truck's chest is found once: the save remembers it was emptied.
    const nlohmann::json& events = body["m_oneTimeEvents"];
    EXPECT_NE(std::find(events.begin(), events.end(), static_cast<int>(m_chestEvent)), events.end())
        << events.dump();
    EXPECT_FLOAT_EQ(player["m_experience"].get<float>(), m_experience);
    EXPECT_GT(m_experience, 0.0f) << "the kill and the gathering give experience";
    EXPECT_TRUE(player["m_ftueCompleted"].get<bool>());
    const nlohmann::json& missions = body["m_userMissions"];
    EXPECT_EQ(missions["m_lastPlayedMissionId"], "Mission1");
    const auto played = std::find_if(
        missions["m_missions"].begin(), missions["m_missions"].end(),
        [](const nlohmann::json& mission) { return mission["m_missionId"] == "Mission1"; });
    ASSERT_NE(played, missions["m_missions"].end()) << missions.dump(1).substr(0, 2000);
    // The level's state remembers the looted chest.
    const nlohmann::json& entities = (*played)["m_levelsData"][0]["m_entities"];
    EXPECT_TRUE(std::any_of(entities.begin(), entities.end(), [](const nlohmann::json& entity) {
        return entity["type"] == "ContextualActionLootChestTier2" && entity["state"] == 2;
    })) << entities.dump().substr(0, 2000);
    for (const platform::LogEntry& entry : log.Entries())
        EXPECT_NE(entry.type, platform::LogType::Error) << "on the way: " << entry.message;
}

// The file as it is once the file writer has stored what was asked of it.
std::vector<char> ReadBytes(const std::filesystem::path& file) {
    platform::IoWorker::WaitForWrites(file);
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Under a fixed step, one seed and a fixed clock the game replays frame for
// frame: the same play on two fresh data folders writes the same save.
TEST_F(WholeGamePlayTest, TheSamePlayTwiceWithOneSeedAndClockWritesByteIdenticalSaves) {
    platform::LogCapture log(std::getenv("WHOLE_ECHO") != nullptr);
    const platform::Guid::Source guidSource = platform::Guid::source();
    std::vector<std::vector<char>> saves;
    std::vector<std::string> shown;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        if (run > 1) {
            EndGame();
            m_data = Root() / ("data" + std::to_string(run));
            StartFresh(m_data);
        }
        platform::Clock::SetUtcNow(platform::DateTime(2026, 6, 1, 9, 30, 0));
        platform::Random::InitState(20260601);
        platform::Guid::SetSource(platform::Guid::Source::GameStream);
        PlayWholeGame();
        if (HasFatalFailure())
            break;
        saves.push_back(ReadBytes(SaveFile()));
        shown.push_back(ShowSave().dump(1));
    }
    platform::Guid::SetSource(guidSource);
    platform::Clock::UseSystemClock();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(saves.size(), 2u);
    ASSERT_FALSE(saves[0].empty());
    if (saves[0] != saves[1]) {
        // Where the saves part, as `survivor save show` prints them.
        std::istringstream first(shown[0]), second(shown[1]);
        std::string a, b;
        int line = 1;
        while (std::getline(first, a) && std::getline(second, b) && a == b)
            ++line;
        ADD_FAILURE() << "the saves differ (" << saves[0].size() << " and " << saves[1].size()
                      << " bytes); the printed saves part at line " << line << ": '" << a
                      << "' against '" << b << "'";
    }
}

}  // namespace
}  // namespace game
