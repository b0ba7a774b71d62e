// The rewards window: plays a reward bundle on screen after a purchase. A
// tinted chest drops and opens, each reward is presented one by one as a big
// card while a strip of small cards shows the whole bundle, and a final list
// shows the merged rewards. Also the chest model's component, the reward
// cards and the rows of the final list.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "items/definitions/ItemEnums.h"
#include "platform/assets/AssetReference.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/AudioCue.h"
#include "ui/windows/Window.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class InventorySlot;
class RewardsWindow;
class ShopRewardInfo;

// On each chest model: tints the chest, plays its drop and open cues and
// hands over to the window when the chest's animation has opened it.
class ShopRewardChest : public platform::Component {
public:
    // The colour is what the chest's first material shows.
    void Initialize(RewardsWindow* window, platform::Color color,
                    platform::Transform* anchorToSounds);
    // Shrinks the chest to 0.01 of its size; it pops back to full size 0.05 s
    // later.
    void Pop();

    // Called by the chest's animation at its marked moments.
    void PlayDrop();
    void PlayOpen();
    void StartRewards();

    platform::Color TintColor() const { return m_tintColor; }
    AudioCue& DropCue() { return m_dropCue; }
    AudioCue& OpenCue() { return m_openCue; }
    RewardsWindow* Window() const { return m_window.Get(); }

    // "m_dropCue", "m_openCue" (sound definition keys), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::Routine PopBack(platform::Vector3 fullScale);
    platform::Vector3 SoundPosition() const;

    AudioCue m_dropCue;
    AudioCue m_openCue;
    platform::Color m_tintColor = platform::Color::white();
    platform::Ref<platform::Transform> m_anchorToSounds;
    platform::Ref<RewardsWindow> m_window;
};

// One reward card, small or big, fixed or random.
class ShopRewardUI : public platform::Component {
public:
    struct Parts {
        platform::PlayableDirector* director = nullptr;
        platform::Image* rewardIcon = nullptr;
        platform::GameObject* rewardQuantityHolder = nullptr;
        platform::Text* rewardQuantityText = nullptr;
        platform::Text* rewardNameText = nullptr;
        platform::Text* rewardTypeText = nullptr;
        std::vector<platform::Image*> imagesToTintWithRarity;
    };
    // Parts below the card; unset parts are looked up on the card when it
    // wakes (director, first image, first text).
    void SetParts(const Parts& parts);

    void Initialize(RewardsWindow* window, const InventorySlot& slot, int index);
    platform::PlayableDirector* Director() const { return m_director.Get(); }
    // Starts the card's animation. The headless timeline evaluates no
    // tracks, so the card raises its own marked moments as it starts: its
    // sound (the random cue for a random card) and the small card's turn.
    void PlayAnimation(bool isRandom);

    // Called by the card's animation at its marked moments.
    void PlaySound();
    void PlayRandomSound();
    void PlaySmallItemAnim();

    game::Rarity RarityOfItem() const { return m_rarityOfItem; }
    int Index() const { return m_index; }
    AudioCue& RandomSound() { return m_randomSound; }
    // Index 0 for R1 and any other rarity, 1 ... 4 for R2 ... R5.
    std::array<AudioCue, 5>& ItemsRaritySounds() { return m_itemsRaritySounds; }
    platform::Text* QuantityText() const { return m_rewardQuantityText.Get(); }
    platform::Text* NameText() const { return m_rewardNameText.Get(); }
    platform::Text* TypeText() const { return m_rewardTypeText.Get(); }

    void Awake() override;
    // "m_randomSound", "m_itemsRaritySounds" (sound definition keys),
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void ResolveParts();

    platform::Ref<platform::PlayableDirector> m_director;
    platform::Ref<platform::Image> m_rewardIcon;
    platform::Ref<platform::GameObject> m_rewardQuantityHolder;
    platform::Ref<platform::Text> m_rewardQuantityText;
    platform::Ref<platform::Text> m_rewardNameText;
    platform::Ref<platform::Text> m_rewardTypeText;
    std::vector<platform::Ref<platform::Image>> m_imagesToTintWithRarity;
    AudioCue m_randomSound;
    std::array<AudioCue, 5> m_itemsRaritySounds;
    game::Rarity m_rarityOfItem = game::Rarity::None;
    platform::Ref<RewardsWindow> m_window;
    int m_index = 0;
};

// One row of the final list.
class ShopRewardsUIFinalTemplate : public platform::Component {
public:
    struct Parts {
        platform::Image* itemImage = nullptr;
        platform::GameObject* quantityHolder = nullptr;
        platform::Text* quantityText = nullptr;
        platform::Image* outline = nullptr;
        platform::Image* itemBg = nullptr;
        platform::Text* typeText = nullptr;
        platform::Text* nameText = nullptr;
        platform::Image* rarityBg = nullptr;
        platform::Text* rarityName = nullptr;
    };
    void SetParts(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    void Initialize(const InventorySlot& slot);

private:
    // Below the row: they live as long as it does.
    Parts m_parts;
};

class RewardsWindow : public Window {
public:
    static constexpr const char* CONTEXT_PARAM_KEY = "Context";
    static constexpr const char* REWARDS_PARAM_KEY = "Rewards";
    static constexpr int NUMBER_OF_ITEMS_TO_HAVE_SCROLL = 4;
    // Layers the chest's objects keep when it is moved to the inventory
    // layer.
    static constexpr int KEPT_LAYERS[] = {8, 14, 16};

    // The window's parts, below the window (card templates and chest models
    // are prefabs and asset references).
    struct Parts {
        platform::CanvasGroup* chestState = nullptr;
        platform::AssetReference hardCoinsChest;
        platform::AssetReference woodChest;
        platform::AssetReference plasticChest;
        platform::AssetReference metalChest;
        platform::RectTransform* chestAnchor = nullptr;
        platform::CanvasGroup* showSmallRewardsState = nullptr;
        platform::Transform* smallRewardAnchor = nullptr;
        const platform::GameObject* fixedSmall = nullptr;
        const platform::GameObject* randomSmall = nullptr;
        platform::CanvasGroup* showRewardsState = nullptr;
        platform::Transform* bigRewardAnchor = nullptr;
        const platform::GameObject* fixedBig = nullptr;
        const platform::GameObject* randomBig = nullptr;
        platform::CanvasGroup* finalState = nullptr;
        platform::RectTransform* scrollContent = nullptr;
        std::vector<ShopRewardsUIFinalTemplate*> finalRewardsWithScrollTemplates;
        std::vector<ShopRewardsUIFinalTemplate*> finalRewardsWithoutScrollTemplates;
        platform::GameObject* finalRewardsWithoutScroll = nullptr;
        platform::GameObject* finalRewardsWithScroll = nullptr;
    };
    void SetParts(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    // Opacity steps per frame; a step of 0 or less completes its fade at
    // once, so a bad setting never stalls the presentation.
    struct Steps {
        float timeToWaitForFinalState = 0.5f;
        float quantityOfAlphaBetweenStates = 0.1f;
        float quantityOfAlphaBigRewards = 0.1f;
        float quantityOfAlphaSmallRewards = 0.1f;
        float chestHeight = 1.85f;
        float chestPitch = 8.0f;
        float chestYaw = 145.0f;
    };
    void SetSteps(const Steps& steps) { m_steps = steps; }
    const Steps& GetSteps() const { return m_steps; }

    // "Rewards" (a ShopRewardInfo) is required. Lays out the small cards
    // (hidden) and loads the chest of the bundle's chest type; the chest
    // panel shows when it arrives. Without a chest model to load the chest
    // panel shows at once and the presentation starts, since no chest
    // animation would ever start it.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // Also ends a presentation still running, so nothing of it outlives the
    // window; selects the shop's Inbox tab unless the bundle came in the
    // hard-coin chest.
    void Close(WindowCloseModes closeMode) override;
    // Starts the presentation: the chest goes, each reward's big card plays
    // in turn, then the merged final list fades in and takes input. Asked
    // before the window is shown, it starts when the window is.
    void StartRewards();
    // Plays the animation of the small card at that bundle position; other
    // positions are ignored.
    void PlaySmallItemAnim(int index);
    // Every object of the hierarchy, inactive ones included, onto `layer`,
    // except those on a kept layer.
    static void SetLayerRecursively(platform::GameObject* object, int layer);

    const std::shared_ptr<ShopRewardInfo>& RewardsInfo() const { return m_rewardsInfo; }
    const std::vector<platform::Ref<ShopRewardUI>>& SmallRewards() const { return m_smallRewards; }
    // The big card presented now, or null.
    ShopRewardUI* BigReward() const { return m_bigReward.Get(); }
    platform::GameObject* ChestLoaded() const { return m_chestLoaded.Get(); }
    // The presentation routine is running.
    bool IsPresenting() const { return m_presenting; }

    void OnEnable() override;

private:
    void OnChestLoaded(platform::GameObject* chest);
    void ShowChestState();
    platform::Routine Present();
    void PrepareFinalState();
    void StopPresentation();
    static void SetAlpha(platform::CanvasGroup* group, float alpha);
    static float Alpha(const platform::CanvasGroup* group);
    static void SetInput(platform::CanvasGroup* group, bool on);

    Parts m_parts;
    Steps m_steps;
    std::shared_ptr<ShopRewardInfo> m_rewardsInfo;
    std::vector<platform::Ref<ShopRewardUI>> m_smallRewards;
    platform::Ref<platform::GameObject> m_chestLoaded;
    platform::Ref<ShopRewardUI> m_bigReward;
    int m_chestRequest = -1;
    bool m_presenting = false;
    bool m_startWhenEnabled = false;
    platform::Coroutine m_presentation{};
};

}  // namespace game
