/*
 * Drives a rewards window through whole openings and checks its cards, panels, chest, sounds and
 * music as frames pass. The fixture builds the window, Bundle makes the rewards, OpenWith hands
 * them over as window parameters, and the tests then run frames themselves, either by count or
 * until the presentation ends. Without a chest model the presentation starts on opening; with one
 * it waits until the chest's component starts it. A test that opens the window twice closes it in
 * between.
 */
#include "items/shop/RewardsWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/pools/AssetLoader.h"
#include "core/pools/Prefabs.h"
#include "items/inventory/InventorySlot.h"
#include "items/shop/ShopRewardInfo.h"
#include "items/shop/ShopUiTestSupport.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/LayerMask.h"
#include "presentation/AudioCueTesting.h"
#include "presentation/SoundManager.h"
#include "presentation/audio/MusicManager.h"

namespace game {
namespace {

using platform::GameObject;
using testing::ShopUiTest;

// An item definition made in code, so that a test can choose the rarity without loading an asset.
class RarityItemSO : public InventoryItemSO {
public:
    RarityItemSO(ItemIds id, game::Rarity rarity) {
        m_id = id;
        m_rarity = rarity;
        m_maxStackPerSlot = 10;
        m_slotType = InventorySlotType::All;
    }
};

// A rewards window with its four panels, the small and big card anchors,
// card templates whose animation lasts 0.1 s, and five rows in each list.
class RewardsWindowTest : public ShopUiTest {
protected:
    // The window is built on an inactive object. The scroll content starts 300 units off its
    // origin, so finding it at zero after a presentation shows that the window moved it back.
    void SetUp() override {
        ShopUiTest::SetUp();
        GameObject* go = GameObject::Create("Rewards");
        go->SetActive(false);
        window = MakeRewardsWindow(go);
        window->GetParts().scrollContent->SetAnchoredPosition({0.0f, -300.0f});
    }

    static std::shared_ptr<ShopRewardInfo> Bundle(
        std::vector<std::pair<const InventoryItemSO*, int>> items,
        ChestRewardType chest = ChestRewardType::Wood) {
        std::vector<ShopReward> rewards;
        for (size_t i = 0; i < items.size(); ++i) {
            // The slot's own rarity is R1 for every entry, whatever the item's definition says.
            InventorySlot slot(InventorySlotType::All, items[i].first, items[i].second, Rarity::R1,
                               1.0f, nullptr);
            // The second argument marks a reward as random: with five items, places 1 and 3 are
            // random and places 0, 2 and 4 are fixed.
            rewards.emplace_back(slot, i % 2 == 1);
        }
        return std::make_shared<ShopRewardInfo>(chest, platform::Color{0.5f, 0.25f, 1.0f, 1.0f},
                                                rewards);
    }
    bool OpenWith(std::shared_ptr<ShopRewardInfo> rewards) {
        auto parameters = MakeWindowParameters();
        parameters->Set("Context", "Test");
        // A null bundle leaves the parameter out altogether, which is the case Initialize has to
        // refuse.
        if (rewards)
            parameters->Set("Rewards", std::move(rewards));
        if (!window->Initialize(WindowOpenModes::Single, std::move(parameters)))
            return false;
        window->Open(false);
        return true;
    }
    // Runs frames until the presentation ends, at most `limit`.
    void RunPresentation(int limit = 200) {
        // The limit keeps a presentation that never ends from hanging the test; the caller's
        // checks on the final panel fail instead. While a chest is still waiting to be opened
        // IsPresenting is false, so this would return without running a frame.
        for (int i = 0; i < limit && window->IsPresenting(); ++i)
            Frames(1);
    }
    const RewardsWindow::Parts& P() const { return window->GetParts(); }

    RewardsWindow* window = nullptr;
};

TEST_F(RewardsWindowTest, OpeningWithoutRewardsIsRefusedAndLaysNothingOut) {
    platform::LogCapture capture;
    EXPECT_FALSE(OpenWith(nullptr));
    EXPECT_TRUE(window->SmallRewards().empty());
    EXPECT_EQ(window->RewardsInfo(), nullptr);
    EXPECT_FALSE(window->IsPresenting());
}

TEST_F(RewardsWindowTest, EachRewardIsPresentedInTurnAndTheFinalListShowsTheMergedBundle) {
    // Five cards but three different items: the final list adds log 2 + 1 = 3 and rope 3 + 1 = 4
    // and leaves tarp at 1, so it fills three rows.
    ASSERT_TRUE(OpenWith(Bundle({{log, 2}, {rope, 3}, {log, 1}, {rope, 1}, {tarp, 1}})));
    ASSERT_EQ(window->SmallRewards().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const ShopRewardUI* card = window->SmallRewards()[i].Get();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->Index(), static_cast<int>(i));
        // Random rewards (odd places here) get the random template.
        EXPECT_EQ(card->gameObject()->name().find(i % 2 == 1 ? "RandomSmall" : "FixedSmall"), 0u)
            << card->gameObject()->name();
    }
    EXPECT_EQ(window->SmallRewards()[0]->QuantityText()->text(), "2");
    // Card 2 is a single log, and a quantity of one hides the label instead of showing "1".
    EXPECT_FALSE(window->SmallRewards()[2]->QuantityText()->gameObject()->activeSelf());

    // Without a chest model the chest panel and the strip show at once.
    EXPECT_FLOAT_EQ(P().showSmallRewardsState->alpha(), 1.0f);
    std::vector<int> presented;
    std::vector<bool> smallPlayed;
    // The state is looked at before each frame is run, so a card that is up right after opening is
    // seen too.
    for (int i = 0; i < 200 && window->IsPresenting(); ++i) {
        const ShopRewardUI* big = window->BigReward();
        // A big card can stay up for several frames. Its index is noted only when it differs from
        // the last one, so each card counts once and the order can be compared below.
        if (big != nullptr && (presented.empty() || presented.back() != big->Index())) {
            presented.push_back(big->Index());
            const ShopRewardUI* small = window->SmallRewards()[big->Index()].Get();
            // Sampled when the big card is first seen, to show that the small card in the strip
            // animates together with it.
            smallPlayed.push_back(small->Director()->isPlaying());
            EXPECT_FLOAT_EQ(P().chestState->alpha(), 0.0f);
            EXPECT_FLOAT_EQ(P().showRewardsState->alpha(), 1.0f);
            EXPECT_EQ(P().bigRewardAnchor->childCount(), 1) << "one big card at a time";
        }
        Frames(1);
    }
    EXPECT_FALSE(window->IsPresenting());
    EXPECT_EQ(presented, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(smallPlayed, std::vector<bool>(5, true));
    EXPECT_EQ(P().bigRewardAnchor->childCount(), 0);

    EXPECT_FLOAT_EQ(P().finalState->alpha(), 1.0f);
    EXPECT_TRUE(P().finalState->interactable());
    // At most zero, since a fade that goes down in fixed steps may end below it.
    EXPECT_LE(P().showSmallRewardsState->alpha(), 0.0f);
    // The small cards outlive the presentation; closing the window is what clears them.
    EXPECT_EQ(window->SmallRewards().size(), 5u);
    EXPECT_TRUE(P().finalRewardsWithoutScroll->activeSelf());
    EXPECT_FALSE(P().finalRewardsWithScroll->activeSelf());
    const auto& rows = P().finalRewardsWithoutScrollTemplates;
    EXPECT_EQ(QuantityOf(rows[0]), "3");
    EXPECT_EQ(QuantityOf(rows[1]), "4");
    // In the final list a merged quantity of one is written as a dash.
    EXPECT_EQ(QuantityOf(rows[2]), "-");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rows[i]->gameObject()->activeSelf(), i < 3) << i;
    EXPECT_EQ(P().scrollContent->anchoredPosition(), (platform::Vector2{0.0f, 0.0f}));
}

TEST_F(RewardsWindowTest, FourDifferentItemsTakeTheScrollListAndThreeThePlainOne) {
    struct Case {
        std::vector<std::pair<const InventoryItemSO*, int>> items;
        bool scroll;
    };
    // Three different items still fit the plain list; a fourth moves all of them to the scroll
    // list. With five rows in each list, the cases leave two rows and one row switched off.
    const Case cases[] = {{{{log, 1}, {rope, 1}, {tarp, 1}}, false},
                          {{{log, 1}, {rope, 1}, {tarp, 1}, {coin, 5}}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.size());
        ASSERT_TRUE(OpenWith(Bundle(c.items)));
        RunPresentation();
        EXPECT_EQ(P().finalRewardsWithScroll->activeSelf(), c.scroll);
        EXPECT_EQ(P().finalRewardsWithoutScroll->activeSelf(), !c.scroll);
        const auto& rows =
            c.scroll ? P().finalRewardsWithScrollTemplates : P().finalRewardsWithoutScrollTemplates;
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i]->gameObject()->activeSelf(), i < c.items.size()) << i;
        // Both cases share one window, so it is closed before the next OpenWith.
        window->Close(WindowCloseModes::CloseButton);
    }
}

TEST_F(RewardsWindowTest, OpacityStepsOfZeroStillEndThePresentation) {
    // With steps of 0 and -1, a fade that merely added its step each frame would never reach its
    // target. The window still has to get to the final panel, here within 100 frames.
    RewardsWindow::Steps steps;
    steps.quantityOfAlphaBigRewards = 0.0f;
    steps.quantityOfAlphaBetweenStates = -1.0f;
    steps.timeToWaitForFinalState = 0.0f;
    window->SetSteps(steps);
    ASSERT_TRUE(OpenWith(Bundle({{log, 1}, {rope, 2}})));
    RunPresentation(100);
    EXPECT_FALSE(window->IsPresenting());
    EXPECT_FLOAT_EQ(P().finalState->alpha(), 1.0f);
    EXPECT_TRUE(P().finalState->interactable());
}

TEST_F(RewardsWindowTest, ClosingMidwayEndsThePresentationAndLeavesNoCardBehind) {
    ASSERT_TRUE(OpenWith(Bundle({{log, 1}, {rope, 2}, {tarp, 3}})));
    // Three frames of 0.02 s make 0.06 s, less than the 0.1 s animation of a card, so the
    // presentation is still under way with rewards left to show.
    Frames(3);
    ASSERT_TRUE(window->IsPresenting());
    ASSERT_NE(window->BigReward(), nullptr);
    window->Close(WindowCloseModes::CloseButton);
    EXPECT_FALSE(window->IsPresenting());
    EXPECT_TRUE(window->SmallRewards().empty());
    EXPECT_EQ(P().bigRewardAnchor->childCount(), 0);
    EXPECT_EQ(P().smallRewardAnchor->childCount(), 0);
    // An early close must not jump to the final panel, which stays hidden and takes no input.
    EXPECT_FLOAT_EQ(P().finalState->alpha(), 0.0f);
    EXPECT_FALSE(P().finalState->interactable());

    // A reopening starts a presentation of its own.
    ASSERT_TRUE(OpenWith(Bundle({{tarp, 1}})));
    RunPresentation();
    EXPECT_EQ(window->SmallRewards().size(), 1u);
    EXPECT_FLOAT_EQ(P().finalState->alpha(), 1.0f);
}

TEST_F(RewardsWindowTest, TheChestArrivesTintedPopsBackAndHandsOverWhenItsAnimationOpensIt) {
    // Layer names are static state that may already be set, so the name is registered only if
    // absent and its number is read back. The test then holds even if the layer has a number other
    // than 20.
    if (platform::LayerMask::NameToLayer("Player Inventory") < 0)
        platform::LayerMask::SetLayerName(20, "Player Inventory");
    const int inventoryLayer = platform::LayerMask::NameToLayer("Player Inventory");
    GameObject::Create("Loader")->AddComponent<AssetLoader>();
    // The template covers two cases of the layer change: Lid is inactive and names no layer, while
    // Fx sits on layer 14, which the window leaves alone.
    WriteFile("templates/Chest.json", R"({"name": "Chest", "components": [
        {"type": "ShopRewardChest"}], "children": [
        {"name": "Lid", "active": false}, {"name": "Fx", "layer": 14}]})");
    // P() gives a const view, so the parts are copied, changed and set again before the window
    // opens.
    RewardsWindow::Parts parts = P();
    parts.plasticChest = platform::AssetReference("templates/Chest");
    window->SetParts(parts);

    // The chest type selects the model: Plastic uses the reference just set.
    ASSERT_TRUE(OpenWith(Bundle({{log, 1}, {rope, 2}}, ChestRewardType::Plastic)));
    EXPECT_FLOAT_EQ(P().showSmallRewardsState->alpha(), 0.0f) << "hidden until the chest is in";
    // Nothing is presented while the chest loads, nor afterwards until it has been opened.
    EXPECT_FALSE(window->IsPresenting());
    Frames(1);
    GameObject* chest = window->ChestLoaded();
    ASSERT_NE(chest, nullptr);
    auto* component = chest->GetComponent<ShopRewardChest>();
    ASSERT_NE(component, nullptr);
    // This is the color that Bundle puts into every ShopRewardInfo.
    EXPECT_EQ(component->TintColor(), (platform::Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(component->Window(), window);
    EXPECT_FLOAT_EQ(P().chestState->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(P().showSmallRewardsState->alpha(), 1.0f);
    EXPECT_EQ(chest->layer(), inventoryLayer);
    EXPECT_EQ(chest->transform()->GetChild(0)->gameObject()->layer(), inventoryLayer);
    EXPECT_EQ(chest->transform()->GetChild(1)->gameObject()->layer(), 14);
    // The chest pops in from a hundredth of its size and has to reach full size within the next
    // four frames, or 0.08 s.
    EXPECT_FLOAT_EQ(chest->transform()->localScale().x, 0.01f);
    Frames(4);
    EXPECT_FLOAT_EQ(chest->transform()->localScale().x, 1.0f);

    // The chest's animation opens it: the chest goes and the cards begin.
    EXPECT_FALSE(window->IsPresenting());
    // Called directly in place of the animation. It makes the window let go of the chest, so
    // component is not used after this line.
    component->StartRewards();
    EXPECT_TRUE(window->IsPresenting());
    EXPECT_EQ(window->ChestLoaded(), nullptr);
    EXPECT_FLOAT_EQ(P().chestState->alpha(), 0.0f);
    RunPresentation();
    EXPECT_FLOAT_EQ(P().finalState->alpha(), 1.0f);
}

TEST_F(RewardsWindowTest, ACardPlaysTheCueOfItsItemsRarity) {
    auto* sounds = GameObject::Create("Sound")->AddComponent<SoundManager>();
    std::vector<const AudioCueSO*> played;
    // The callback captures a local vector and is keyed by the fixture; the Unsubscribe at the end
    // removes it by that key while the vector still exists.
    sounds->OnSoundPlayed.Subscribe(
        this, [&played](const AudioCueSO* cue, platform::Vector3) { played.push_back(cue); });
    const game::testing::PlayableCueSO cues[5];
    const game::testing::PlayableCueSO randomCue;
    auto* card = GameObject::Create("Card")->AddComponent<ShopRewardUI>();
    for (int i = 0; i < 5; ++i)
        card->ItemsRaritySounds()[i].SetAudioCueSO(&cues[i]);
    card->RandomSound().SetAudioCueSO(&randomCue);
    struct Case {
        Rarity rarity;
        int cue;
    };
    // R1 to R5 map to cues 0 to 4 in order, and None falls back to cue 0, the one R1 uses.
    const Case cases[] = {{Rarity::R1, 0}, {Rarity::R2, 1}, {Rarity::R3, 2},
                          {Rarity::R4, 3}, {Rarity::R5, 4}, {Rarity::None, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rarity));
        const RarityItemSO item(ItemIds::Rope, c.rarity);
        InventorySlot slot(InventorySlotType::All, &item, 1, c.rarity, 1.0f, nullptr);
        // The same card is initialized again for each case, so a cue left over from the previous
        // rarity would show up here.
        card->Initialize(nullptr, slot, 0);
        played.clear();
        card->PlaySound();
        // Exactly one sound per call; stopping here also keeps played[0] from reading an empty
        // vector.
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0], &cues[c.cue]);
    }
    played.clear();
    // The card still holds the None item of the last case, for which PlaySound chose cue 0, so the
    // random cue does not come from the rarity.
    card->PlayRandomSound();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], &randomCue);
    sounds->OnSoundPlayed.Unsubscribe(this);
}

// The rewards theme waits the music's switch delay: a window closed within
// it leaves the base theme playing; one left open switches to it, and
// closing switches back.
TEST_F(RewardsWindowTest, TheRewardsThemeFollowsAWindowThatStaysOpenPastTheSwitchDelay) {
    auto* sounds = GameObject::Create("Sound")->AddComponent<SoundManager>();
    // One letter for each sound played: b for the base theme, r for the rewards theme, ? for
    // anything else. The string checks order and count at once, since a theme that restarted would
    // add a letter.
    std::string plays;
    game::testing::PlayableCueSO base(600.0f);
    game::testing::PlayableCueSO rewards(600.0f);
    const auto fields = nlohmann::json::parse(game::testing::PlayableCueSO::kMusicFields);
    ASSERT_TRUE(base.Configure(fields));
    ASSERT_TRUE(rewards.Configure(fields));
    sounds->OnSoundPlayed.Subscribe(this, [&](const AudioCueSO* cue, platform::Vector3) {
        plays += cue == &base ? 'b' : cue == &rewards ? 'r' : '?';
    });
    GameObject* go = GameObject::Create("Music");
    // Inactive until both cues are assigned, so that the component does not start without them.
    go->SetActive(false);
    auto* music = go->AddComponent<MusicManager>();
    music->MusicBase() = AudioCue(&base);
    music->MusicRewards() = AudioCue(&rewards);
    go->SetActive(true);
    Frames(1);
    ASSERT_EQ(plays, "b");

    ASSERT_TRUE(OpenWith(Bundle({{log, 1}})));
    // Half the delay, counted in frames of 0.02 s: a delay of 1 s would be 50 frames, so the
    // window would close after 25.
    Frames(static_cast<int>(music->TimeToSwitchMusic() / 0.02f) / 2);
    window->Close(WindowCloseModes::CloseButton);
    // A switch still pending from the closed window would come due within these 100 frames, or 2
    // s; the same count is enough for the switch in the second half.
    Frames(100);
    EXPECT_EQ(plays, "b") << "closed within the delay";
    EXPECT_TRUE(music->MusicBase().IsPlaying());

    // Left open, the window brings in its theme once; closing it starts the base theme anew, which
    // adds the second b.
    ASSERT_TRUE(OpenWith(Bundle({{log, 1}})));
    Frames(100);
    EXPECT_EQ(plays, "br");
    window->Close(WindowCloseModes::CloseButton);
    Frames(100);
    EXPECT_EQ(plays, "brb");
    EXPECT_EQ(music->CurrentDynamicMusicState(), DynamicMusicStates::Base);
    sounds->OnSoundPlayed.Unsubscribe(this);
}

TEST_F(RewardsWindowTest, LayersChangeThroughTheWholeHierarchyButTheKeptOnes) {
    // Root holds Inactive, Kept8 and Other; Inactive holds Deep, and Deep holds Kept16. The walk
    // has to go through an inactive object to its children, and a kept object must not end it for
    // the others.
    GameObject* root = GameObject::Create("Root");
    GameObject* inactive = UiChild(root, "Inactive");
    inactive->SetActive(false);
    GameObject* deep = UiChild(inactive, "Deep");
    GameObject* kept8 = UiChild(root, "Kept8");
    kept8->SetLayer(8);
    GameObject* kept16 = UiChild(deep, "Kept16");
    kept16->SetLayer(16);
    GameObject* other = UiChild(root, "Other");
    other->SetLayer(9);
    // Layer 9 changes while 8 and 16 stay, so the exceptions are particular layers and not every
    // layer that was set beforehand.
    RewardsWindow::SetLayerRecursively(root, 20);
    EXPECT_EQ(root->layer(), 20);
    EXPECT_EQ(inactive->layer(), 20);
    EXPECT_EQ(deep->layer(), 20);
    EXPECT_EQ(other->layer(), 20);
    EXPECT_EQ(kept8->layer(), 8);
    EXPECT_EQ(kept16->layer(), 16);
}

}  // namespace
}  // namespace game
