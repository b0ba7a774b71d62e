/*
 * Drives a reward bundle from the opening of the window to the final list, as one chain of steps.
 * Initialize builds the small cards and requests a chest; the chest's own StartRewards call, or
 * the lack of a chest, leads to the window's StartRewards, which runs Present as a coroutine.
 * Present shows the big cards in turn, and each one calls back into the window to animate a small
 * card. The bundle, the alpha of the panels and the m_presenting flag are shared by these steps.
 * StopPresentation undoes whatever is in flight and runs before a new bundle is taken and on
 * closing.
 */
#include "items/shop/RewardsWindow.h"

#include <algorithm>
#include <string>

#include "city_survivors/ColorPaletteSO.h"
#include "core/pools/AssetLoader.h"
#include "core/pools/Prefabs.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/InventorySlot.h"
#include "items/shop/ShopRewardInfo.h"
#include "items/shop/ShopSlotUI.h"
#include "items/shop/ShopTypes.h"
#include "items/shop/ShopWindow.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/audio/MusicManager.h"
#include "ui/GameUI.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/OptionalParts.h"
#include "ui/widgets/TextCase.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(ShopRewardChest);
REGISTER_COMPONENT(ShopRewardUI);
REGISTER_COMPONENT(ShopRewardsUIFinalTemplate);
REGISTER_COMPONENT(RewardsWindow);

namespace {

// The upper-case category name of the item, as the type line shows it.
std::string ItemTypeText(const InventoryItemSO& item) {
    // The category name is upper-cased to build the key and the translation is upper-cased again
    // for display. A category named "Tool" would look up "TOOL_NAME_KEY".
    return ToUpperInvariant(
        VantorLocalization::Get(ToUpperInvariant(ShopEnumName(item.Category())) + "_NAME_KEY"));
}

// Callers pass the graphic's present colour as the fallback, so without a palette the graphic
// keeps the look of its template.
platform::Color ShopRarityColor(game::Rarity rarity, platform::Color fallback) {
    const ColorPaletteSO* palette = ShopPalette();
    return palette != nullptr ? palette->GetShopRarityColor(rarity) : fallback;
}

}  // namespace

// ---- ShopRewardChest ----

void ShopRewardChest::Initialize(RewardsWindow* window, platform::Color color,
                                 platform::Transform* anchorToSounds) {
    // The fields are set before Pop, which reads the chest's scale at this moment as its full
    // size. The caller therefore has to set the final scale first.
    m_window = window;
    m_tintColor = color;
    m_anchorToSounds = anchorToSounds;
    Pop();
}

void ShopRewardChest::Pop() {
    // Read before shrinking, because PopBack has no other record of the size to return to. A scale
    // of 1 drops to 0.01 and is then restored to 1.
    const platform::Vector3 full = transform()->localScale();
    transform()->SetLocalScale(full * 0.01f);
    StopAllCoroutines();
    StartCoroutine(PopBack(full));
}

// The scale is taken by value so that the coroutine owns its copy; a reference to the local in Pop
// would dangle once Pop returns during the wait.
platform::Routine ShopRewardChest::PopBack(platform::Vector3 fullScale) {
    co_await platform::WaitForSeconds(0.05f);
    transform()->SetLocalScale(fullScale);
}

platform::Vector3 ShopRewardChest::SoundPosition() const {
    // The anchor is a weak spot to rely on, as it may be unset or gone, so the sound then comes
    // from the chest itself.
    const platform::Transform* anchor = m_anchorToSounds.Get();
    return anchor != nullptr ? anchor->position() : transform()->position();
}

void ShopRewardChest::PlayDrop() {
    m_dropCue.PlaySound(SoundPosition(), DamageGroups::None, HearingIntensities::None);
}

void ShopRewardChest::PlayOpen() {
    m_openCue.PlaySound(SoundPosition(), DamageGroups::None, HearingIntensities::None);
}

void ShopRewardChest::StartRewards() {
    // Does nothing once the window is gone. Otherwise the window's presentation takes over, and
    // its first act is to destroy this chest.
    if (RewardsWindow* window = m_window.Get())
        window->StartRewards();
}

void ShopRewardChest::Deserialize(platform::JsonReader& reader) {
    m_dropCue.Deserialize(reader, "m_dropCue");
    m_openCue.Deserialize(reader, "m_openCue");
}

// ---- ShopRewardUI ----

void ShopRewardUI::SetParts(const Parts& parts) {
    m_director = parts.director;
    m_rewardIcon = parts.rewardIcon;
    m_rewardQuantityHolder = parts.rewardQuantityHolder;
    m_rewardQuantityText = parts.rewardQuantityText;
    m_rewardNameText = parts.rewardNameText;
    m_rewardTypeText = parts.rewardTypeText;
    // Cleared first so that a second call replaces the tinted images instead of adding to them.
    m_imagesToTintWithRarity.clear();
    for (platform::Image* image : parts.imagesToTintWithRarity)
        m_imagesToTintWithRarity.emplace_back(image);
}

void ShopRewardUI::Awake() {
    ResolveParts();
}

// Fills only the parts that are still unset, so parts given through SetParts win and repeated
// calls from Awake and Initialize do no harm. Name and type texts have no lookup and stay empty
// unless given.
void ShopRewardUI::ResolveParts() {
    if (!m_director)
        m_director = gameObject()->GetComponentInChildren<platform::PlayableDirector>(true);
    if (!m_rewardIcon)
        m_rewardIcon = gameObject()->GetComponentInChildren<platform::Image>(true);
    if (!m_rewardQuantityText) {
        m_rewardQuantityText = gameObject()->GetComponentInChildren<platform::Text>(true);
        // A text found by lookup serves as its own quantity holder, so hiding the holder hides the
        // number.
        if (platform::Text* text = m_rewardQuantityText.Get())
            m_rewardQuantityHolder = text->gameObject();
    }
}

void ShopRewardUI::Initialize(RewardsWindow* window, const InventorySlot& slot, int index) {
    // A card made under a hidden panel is initialized before it wakes.
    ResolveParts();
    m_window = window;
    m_index = index;
    const InventoryItemSO* item = slot.InventoryItem();
    // A slot without an item leaves the card with its template's look. Window and index are
    // already stored, so the card can still trigger its small card, and on a new card the rarity
    // stays None, which selects sound 0.
    if (item == nullptr)
        return;
    if (platform::Image* icon = m_rewardIcon.Get())
        icon->SetSprite(item->BigIcon());
    m_rarityOfItem = item->Rarity();
    // A single item shows no number: quantity 1 hides the holder and leaves the text untouched,
    // while quantity 3 shows "3".
    const bool showQuantity = slot.Quantity() > 1;
    if (platform::GameObject* holder = m_rewardQuantityHolder.Get())
        holder->SetActive(showQuantity);
    if (showQuantity)
        SetText(m_rewardQuantityText.Get(), std::to_string(slot.Quantity()));
    SetText(m_rewardNameText.Get(), VantorLocalization::Get(item->NameKey()));
    if (platform::Text* type = m_rewardTypeText.Get()) {
        type->SetText(ItemTypeText(*item));
        type->SetColor(ShopRarityColor(item->Rarity(), type->color()));
    }
    for (const auto& ref : m_imagesToTintWithRarity) {
        platform::Image* image = ref.Get();
        if (image == nullptr)
            continue;
        platform::Color color = ShopRarityColor(item->Rarity(), image->color());
        // Only the hue comes from the palette. An image drawn at alpha 0.4 stays at 0.4 even if
        // the palette colour is opaque.
        color.a = image->color().a;
        image->SetColor(color);
    }
}

void ShopRewardUI::PlayAnimation(bool isRandom) {
    if (platform::PlayableDirector* director = m_director.Get()) {
        // Stopping first makes a timeline that is already running start over. Present later polls
        // this same director to learn when the card is done.
        director->Stop();
        director->Play();
    }
    // A random card plays its random cue in addition to the rarity cue, not in place of it.
    if (isRandom)
        PlayRandomSound();
    PlaySound();
    PlaySmallItemAnim();
}

void ShopRewardUI::PlaySound() {
    // Every branch yields 0 to 4, which keeps the index inside the five-entry sound array even for
    // a rarity outside R2 to R5.
    int k = 0;
    switch (m_rarityOfItem) {
        case game::Rarity::R2:
            k = 1;
            break;
        case game::Rarity::R3:
            k = 2;
            break;
        case game::Rarity::R4:
            k = 3;
            break;
        case game::Rarity::R5:
            k = 4;
            break;
        default:
            k = 0;
            break;
    }
    m_itemsRaritySounds[k].PlaySound(transform()->position(), DamageGroups::None,
                                     HearingIntensities::None);
}

void ShopRewardUI::PlayRandomSound() {
    m_randomSound.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
}

void ShopRewardUI::PlaySmallItemAnim() {
    // The window plays the small card's director directly and does not call PlayAnimation on it,
    // so the small card makes no sound and cannot trigger this call again.
    if (RewardsWindow* window = m_window.Get())
        window->PlaySmallItemAnim(m_index);
}

void ShopRewardUI::Deserialize(platform::JsonReader& reader) {
    m_randomSound.Deserialize(reader, "m_randomSound");
    std::vector<std::string> keys;
    if (reader.Optional("m_itemsRaritySounds", keys)) {
        // Keys beyond the five slots are ignored, and an empty key leaves its slot as it was. With
        // two keys of which the first is empty, only slot 1 changes. Load problems are added to
        // the reader's error list.
        for (size_t i = 0; i < keys.size() && i < m_itemsRaritySounds.size(); ++i) {
            if (!keys[i].empty())
                m_itemsRaritySounds[i].SetAudioCueSO(
                    platform::AssetDatabase::Load<AudioCueSO>(keys[i], &reader.Errors()));
        }
    }
}

// ---- ShopRewardsUIFinalTemplate ----

void ShopRewardsUIFinalTemplate::Initialize(const InventorySlot& slot) {
    const InventoryItemSO* item = slot.InventoryItem();
    // Without an item the row keeps whatever it showed before, since nothing below has run.
    if (item == nullptr)
        return;
    if (m_parts.itemImage != nullptr)
        m_parts.itemImage->SetSprite(item->BigIcon());
    const bool showQuantity = slot.Quantity() > 1;
    if (m_parts.quantityHolder != nullptr)
        m_parts.quantityHolder->SetActive(showQuantity);
    if (showQuantity)
        SetText(m_parts.quantityText, std::to_string(slot.Quantity()));
    // Colours depend on the palette and are left alone without one; the texts below are set either
    // way.
    if (const ColorPaletteSO* palette = ShopPalette()) {
        if (m_parts.outline != nullptr)
            m_parts.outline->SetColor(palette->GetFrameItemRarityColor(item->Rarity()));
        if (m_parts.itemBg != nullptr)
            m_parts.itemBg->SetColor(palette->GetGlowItemRarityColor(item->Rarity()));
        if (m_parts.typeText != nullptr)
            m_parts.typeText->SetColor(palette->GetShopRarityColor(item->Rarity()));
        if (m_parts.rarityBg != nullptr)
            m_parts.rarityBg->SetColor(palette->GetShopRarityColor(item->Rarity()));
    }
    SetText(m_parts.typeText, ItemTypeText(*item));
    SetText(m_parts.nameText, VantorLocalization::Get(item->NameKey()));
    SetText(m_parts.rarityName, LocalizedUpper(ShopEnumName(item->Rarity())));
}

// ---- RewardsWindow ----

void RewardsWindow::SetAlpha(platform::CanvasGroup* group, float alpha) {
    if (group != nullptr)
        group->SetAlpha(alpha);
}

float RewardsWindow::Alpha(const platform::CanvasGroup* group) {
    // A missing group reads as fully transparent, which ends the cross-fade loop in Present at
    // once instead of leaving it waiting for a panel that isn't there.
    return group != nullptr ? group->alpha() : 0.0f;
}

void RewardsWindow::SetInput(platform::CanvasGroup* group, bool on) {
    if (group != nullptr) {
        // Both switches move together: a panel that is merely not interactable would still catch
        // clicks meant for what lies behind it.
        group->SetInteractable(on);
        group->SetBlocksRaycasts(on);
    }
}

bool RewardsWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    // The parameters are moved into the base class here, so the local pointer must not be read
    // afterwards; the bundle is fetched through GetObjectParameter instead.
    Window::Initialize(openMode, std::move(parameters));
    std::shared_ptr<ShopRewardInfo> rewards;
    // Leaves before anything is torn down, so a failed opening keeps the earlier bundle and cards
    // in place.
    if (!GetObjectParameter(REWARDS_PARAM_KEY, rewards, true))
        return false;
    // Must come before m_rewardsInfo is replaced, so that a routine or chest request from an
    // earlier opening cannot act on the new bundle.
    StopPresentation();
    for (const auto& card : m_smallRewards)
        if (ShopRewardUI* ui = card.Get())
            platform::Object::DestroyImmediate(ui->gameObject());
    m_smallRewards.clear();
    m_rewardsInfo = std::move(rewards);

    if (MusicManager* music = MusicManager::Instance())
        music->PlayRewards();

    SetAlpha(m_parts.showSmallRewardsState, 0.0f);
    // Stays null for a chest type that matches no case, which leads to the path without a chest
    // further down.
    const platform::AssetReference* chest = nullptr;
    switch (m_rewardsInfo->ChestRewardType()) {
        case ChestRewardType::Wood:
            chest = &m_parts.woodChest;
            break;
        case ChestRewardType::Plastic:
            chest = &m_parts.plasticChest;
            break;
        case ChestRewardType::Metal:
            chest = &m_parts.metalChest;
            break;
        case ChestRewardType::HardCoins:
            chest = &m_parts.hardCoinsChest;
            break;
    }

    SetAlpha(m_parts.showRewardsState, 0.0f);
    const auto& rewardList = m_rewardsInfo->Rewards();
    for (size_t i = 0; i < rewardList.size(); ++i) {
        const ShopReward& reward = rewardList[i];
        const platform::GameObject* tmpl =
            reward.IsRandomReward() ? m_parts.randomSmall : m_parts.fixedSmall;
        platform::GameObject* card =
            tmpl != nullptr ? Prefabs::Instantiate(tmpl, m_parts.smallRewardAnchor) : nullptr;
        ShopRewardUI* ui = card != nullptr ? card->GetComponent<ShopRewardUI>() : nullptr;
        // A template that lacks the card component is of no use here, so its fresh instance is
        // destroyed rather than left as a stray child of the anchor.
        if (ui == nullptr) {
            if (card != nullptr)
                platform::Object::DestroyImmediate(card);
            continue;
        }
        ui->Initialize(this, reward.Slot(), static_cast<int>(i));
        m_smallRewards.emplace_back(ui);
    }
    SetAlpha(m_parts.finalState, 0.0f);
    SetInput(m_parts.finalState, false);

    AssetLoader* loader =
        chest != nullptr && chest->RuntimeKeyIsValid() ? AssetLoader::Instance() : nullptr;
    m_chestRequest =
        loader != nullptr
            ? loader->LoadSceneObject(
                  chest, [this](platform::GameObject* loaded) { OnChestLoaded(loaded); }, true)
            : -1;
    // A negative id means that no callback is to be expected, whether the chest type had no match,
    // its key was invalid or there was no loader.
    if (m_chestRequest < 0) {
        ShowChestState();
        StartRewards();
    }
    return true;
}

void RewardsWindow::OnChestLoaded(platform::GameObject* chest) {
    // The request is finished, so its id is dropped first; otherwise StopPresentation would try to
    // cancel it later.
    m_chestRequest = -1;
    // A failed load ends up on the same path as having no chest, so the player still gets to see
    // the rewards.
    if (chest == nullptr) {
        ShowChestState();
        StartRewards();
        return;
    }
    m_chestLoaded = chest;
    const int layer = platform::LayerMask::NameToLayer("Player Inventory");
    // A negative number means that the layer name is unknown, and the chest then keeps its own
    // layers.
    if (layer >= 0)
        SetLayerRecursively(chest, layer);
    chest->transform()->SetLocalScale(platform::Vector3::one());
    if (GameUI* ui = GameUI::Instance()) {
        if (BackgroundCamera3D* camera = ui->BackgroundCamera())
            camera->SetupPlinth(m_parts.chestAnchor, chest->transform(), m_steps.chestHeight,
                                m_steps.chestPitch, m_steps.chestYaw);
    }
    if (auto* component = chest->GetComponent<ShopRewardChest>())
        component->Initialize(this, m_rewardsInfo->ChestRewardColor(), m_parts.bigRewardAnchor);
    ShowChestState();
}

void RewardsWindow::ShowChestState() {
    // Also reveals the strip of small cards, which Initialize built while it was transparent.
    SetAlpha(m_parts.chestState, 1.0f);
    SetAlpha(m_parts.showSmallRewardsState, 1.0f);
}

void RewardsWindow::SetLayerRecursively(platform::GameObject* object, int layer) {
    if (object == nullptr)
        return;
    // Only the object itself is spared by a kept layer. The walk goes on below it, so its children
    // are still moved unless they are on a kept layer too.
    if (std::find(std::begin(KEPT_LAYERS), std::end(KEPT_LAYERS), object->layer()) ==
        std::end(KEPT_LAYERS))
        object->SetLayer(layer);
    platform::Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i)
        SetLayerRecursively(t->GetChild(i)->gameObject(), layer);
}

void RewardsWindow::StartRewards() {
    // The flag stops a second call, such as a repeated animation event, from running two
    // presentations over the same panels.
    if (m_presenting || !m_rewardsInfo)
        return;
    // A coroutine needs an active object, so the request is remembered and OnEnable repeats it.
    if (!gameObject()->activeInHierarchy()) {
        m_startWhenEnabled = true;
        return;
    }
    m_startWhenEnabled = false;
    // Raised before the coroutine starts, so this line can never overwrite the false that Present
    // writes when it ends.
    m_presenting = true;
    m_presentation = StartCoroutine(Present());
}

void RewardsWindow::OnEnable() {
    Window::OnEnable();
    if (m_startWhenEnabled)
        StartRewards();
}

void RewardsWindow::PlaySmallItemAnim(int index) {
    if (index < 0 || index >= static_cast<int>(m_smallRewards.size()))
        return;
    // The entry is a reference that may be empty if the card has been destroyed, so a valid index
    // alone is not enough.
    ShopRewardUI* card = m_smallRewards[static_cast<size_t>(index)].Get();
    platform::PlayableDirector* director = card != nullptr ? card->Director() : nullptr;
    if (director != nullptr) {
        director->Stop();
        director->Play();
    }
}

platform::Routine RewardsWindow::Present() {
    if (platform::GameObject* chest = m_chestLoaded.Get())
        platform::Object::DestroyImmediate(chest);
    SetAlpha(m_parts.chestState, 0.0f);
    SetAlpha(m_parts.showRewardsState, 1.0f);

    // The bundle is held by a local copy of the pointer: a reopening replaces
    // the window's while this routine is stopped, never under it.
    const std::shared_ptr<ShopRewardInfo> info = m_rewardsInfo;
    // The count and indexes refer to the unmerged list. MergeRewards runs on this same bundle only
    // after the loop, so the list is not changed by this routine while cards are being shown.
    const size_t count = info->Rewards().size();
    for (size_t i = 0; i < count; ++i) {
        const ShopReward& reward = info->Rewards()[i];
        const platform::GameObject* tmpl =
            reward.IsRandomReward() ? m_parts.randomBig : m_parts.fixedBig;
        platform::GameObject* card =
            tmpl != nullptr ? Prefabs::Instantiate(tmpl, m_parts.bigRewardAnchor) : nullptr;
        ShopRewardUI* ui = card != nullptr ? card->GetComponent<ShopRewardUI>() : nullptr;
        if (ui == nullptr) {
            if (card != nullptr)
                platform::Object::DestroyImmediate(card);
            continue;
        }
        // Recorded before the first wait, so that StopPresentation can destroy the card if the
        // routine is stopped halfway through.
        m_bigReward = ui;
        ui->Initialize(this, reward.Slot(), static_cast<int>(i));
        ui->PlayAnimation(reward.IsRandomReward());
        // Waits frame by frame until the timeline stops. A card without a director does not wait
        // here at all.
        while (m_bigReward && ui->Director() != nullptr && ui->Director()->isPlaying())
            co_await platform::NextFrame();
        // Every card but the last fades out to make room for the next. With three rewards, cards 0
        // and 1 fade and card 2 is held for timeToWaitForFinalState. A step of 0.1 takes about ten
        // frames from full opacity.
        if (i + 1 < count) {
            auto* group = card->GetComponent<platform::CanvasGroup>();
            if (group == nullptr)
                group = card->AddComponent<platform::CanvasGroup>();
            const float step = m_steps.quantityOfAlphaBigRewards;
            while (group->alpha() > 0.0f) {
                group->SetAlpha(step > 0.0f ? group->alpha() - step : 0.0f);
                co_await platform::NextFrame();
            }
        } else {
            co_await platform::WaitForSeconds(m_steps.timeToWaitForFinalState);
        }
        m_bigReward = nullptr;
        platform::Object::DestroyImmediate(card);
    }

    // The list is filled while still transparent, so the fade below never shows old rows.
    PrepareFinalState();
    // Ends as soon as one of the three groups reaches its goal. From 1, 1 and 0 with a step of
    // 0.1, the first frame gives 0.9, 0.9 and 0.1.
    while (Alpha(m_parts.showSmallRewardsState) > 0.0f && Alpha(m_parts.showRewardsState) > 0.0f &&
           Alpha(m_parts.finalState) < 1.0f) {
        const float step = m_steps.quantityOfAlphaBetweenStates;
        const float small = Alpha(m_parts.showSmallRewardsState);
        const float big = Alpha(m_parts.showRewardsState);
        const float final = Alpha(m_parts.finalState);
        SetAlpha(m_parts.showSmallRewardsState, step > 0.0f ? small - step : 0.0f);
        SetAlpha(m_parts.showRewardsState, step > 0.0f ? big - step : 0.0f);
        SetAlpha(m_parts.finalState, step > 0.0f ? final + step : 1.0f);
        co_await platform::NextFrame();
    }
    // Sets full opacity outright, for when the loop was skipped or rounding left the value
    // slightly off. Input is opened only now, so the list takes no clicks during the fade.
    SetAlpha(m_parts.finalState, 1.0f);
    SetInput(m_parts.finalState, true);
    m_presenting = false;
}

void RewardsWindow::PrepareFinalState() {
    SetAlpha(m_parts.finalState, 0.0f);
    SetInput(m_parts.finalState, false);
    if (m_parts.scrollContent != nullptr)
        m_parts.scrollContent->SetAnchoredPosition({0.0f, 0.0f});
    // Merges in place, so every holder of this shared bundle sees the merged list from here on.
    // The scroll choice below uses the merged count: five rewards merged into three use the plain
    // list, while four entries already use the scrolling one.
    m_rewardsInfo->MergeRewards();
    const auto& rewards = m_rewardsInfo->Rewards();
    const bool scroll = static_cast<int>(rewards.size()) >= NUMBER_OF_ITEMS_TO_HAVE_SCROLL;
    if (m_parts.finalRewardsWithScroll != nullptr)
        m_parts.finalRewardsWithScroll->SetActive(scroll);
    if (m_parts.finalRewardsWithoutScroll != nullptr)
        m_parts.finalRewardsWithoutScroll->SetActive(!scroll);
    const auto& rows = scroll ? m_parts.finalRewardsWithScrollTemplates
                              : m_parts.finalRewardsWithoutScrollTemplates;
    // Rows beyond the list are hidden; entries beyond the rows go unshown
    // rather than written past the array.
    for (size_t i = 0; i < rows.size(); ++i) {
        ShopRewardsUIFinalTemplate* row = rows[i];
        if (row == nullptr)
            continue;
        const bool used = i < rewards.size();
        row->gameObject()->SetActive(used);
        if (used)
            row->Initialize(rewards[i].Slot());
    }
}

void RewardsWindow::StopPresentation() {
    // The routine is stopped before its card and chest are destroyed, so it cannot resume on
    // objects that are gone. A stopped routine never reaches its own reset of m_presenting, which
    // is why the flag is cleared here.
    if (m_presentation)
        StopCoroutine(m_presentation);
    m_presentation = {};
    m_presenting = false;
    m_startWhenEnabled = false;
    if (ShopRewardUI* big = m_bigReward.Get())
        platform::Object::DestroyImmediate(big->gameObject());
    m_bigReward = nullptr;
    if (platform::GameObject* chest = m_chestLoaded.Get())
        platform::Object::DestroyImmediate(chest);
    m_chestLoaded = nullptr;
    // The load callback holds a plain pointer to this window, so a pending request is cancelled
    // before the window closes or reopens. The id is dropped even if the loader no longer exists.
    if (m_chestRequest >= 0) {
        if (AssetLoader* loader = AssetLoader::Instance())
            loader->CancelLoadAsset(m_chestRequest);
        m_chestRequest = -1;
    }
}

void RewardsWindow::Close(WindowCloseModes closeMode) {
    StopPresentation();
    Window::Close(closeMode);
    if (MusicManager* music = MusicManager::Instance())
        music->StopRewards();
    for (const auto& card : m_smallRewards)
        if (ShopRewardUI* ui = card.Get())
            platform::Object::DestroyImmediate(ui->gameObject());
    m_smallRewards.clear();
    // Initialize does not reset the chest panel, so lowering it here is what keeps it hidden at
    // the next opening if the window closes before Present has run.
    SetAlpha(m_parts.chestState, 0.0f);
    SetAlpha(m_parts.showRewardsState, 0.0f);
    SetAlpha(m_parts.finalState, 0.0f);
    SetInput(m_parts.finalState, false);
    // The bundle is kept after closing, so its chest type can still be read here. It is null if no
    // opening ever supplied one, and then the shop's tab is left alone.
    if (m_rewardsInfo && m_rewardsInfo->ChestRewardType() != ChestRewardType::HardCoins) {
        if (auto* shop = WindowDirectory::GetWindowByType<ShopWindow>(WindowTypes::Shop))
            shop->SelectTab(shop->GetTab(ShopTapType::Inbox));
    }
}

}  // namespace game
