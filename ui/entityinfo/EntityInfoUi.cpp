#include "ui/entityinfo/EntityInfoUi.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "city_survivors/ColorPaletteSO.h"
#include "combat/DamageTarget.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "needs/BaseGatherSource.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "screens/ItemSlotUI.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(EntityInfoUi);
REGISTER_COMPONENT(EnemyInfoUi);
REGISTER_COMPONENT(GatherSourceInfoUi);
REGISTER_COMPONENT(LootInfoUi);

void EntityInfoUi::Awake() {
    ForEachPart(PartResolver(*this));
    m_canvasGroup = GetComponent<platform::CanvasGroup>();
}

float EntityInfoUi::Alpha() const {
    platform::CanvasGroup* group = m_canvasGroup.Get();
    return group != nullptr ? group->alpha() : 1.0f;
}

void EntityInfoUi::FadeIn() {
    StopCoroutine(m_fadeRoutine);
    m_fadeRoutine = {};
    gameObject()->SetActive(true);
    if (gameObject()->activeInHierarchy() && enabled())
        m_fadeRoutine = StartCoroutine(Fade(true, FADE_LENGTH));
}

void EntityInfoUi::FadeOut() {
    StopCoroutine(m_fadeRoutine);
    m_fadeRoutine = {};
    if (!gameObject()->activeInHierarchy() || !enabled()) {
        gameObject()->SetActive(false);
        return;
    }
    m_fadeRoutine = StartCoroutine(Fade(false, FADE_LENGTH * 0.5f));
}

platform::Routine EntityInfoUi::Fade(bool fadeIn, float length) {
    platform::CanvasGroup* group = m_canvasGroup.Get();
    if (group != nullptr)
        group->SetAlpha(fadeIn ? 0.0f : 1.0f);
    for (float timeLeft = length; timeLeft > 0.0f;) {
        const float a = 1.0f - timeLeft / length;
        if ((group = m_canvasGroup.Get()) != nullptr)
            group->SetAlpha(fadeIn ? a : 1.0f - a);
        timeLeft -= platform::Time::deltaTime();
        co_await platform::NextFrame();
    }
    if ((group = m_canvasGroup.Get()) != nullptr)
        group->SetAlpha(fadeIn ? 1.0f : 0.0f);
    m_fadeRoutine = {};
    if (!fadeIn)
        gameObject()->SetActive(false);
}

void EntityInfoUi::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

void EnemyInfoUi::Awake() {
    EntityInfoUi::Awake();
    ForEachPart(PartResolver(*this));
    m_rectTransform = GetComponent<platform::RectTransform>();
    if (platform::Image* chunk = m_lifeRemoveImage.Get()) {
        m_lifeRemoveImageColor = chunk->color();
        m_lifeRemoveRect = chunk->GetComponent<platform::RectTransform>();
        chunk->gameObject()->SetActive(false);
    }
}

void EnemyInfoUi::SetEnemy(const DamageTarget& damageTarget, int level,
                           DifficultyTypes difficulty) {
    if (platform::Text* label = m_levelLabel.Get())
        label->SetText(std::to_string(std::max(level + 1, 1)));
    UpdateDifficulty(difficulty);
    UpdateHealth(damageTarget);
    StopCoroutine(m_damageRoutine);
    m_damageRoutine = {};
    if (platform::Image* chunk = m_lifeRemoveImage.Get())
        chunk->gameObject()->SetActive(false);
}

void EnemyInfoUi::UpdateHealth(const DamageTarget& damageTarget) {
    if (platform::Slider* slider = m_healthSlider.Get())
        slider->SetValue(damageTarget.GetHealthProgress());
    if (platform::Text* label = m_healthValueLabel.Get())
        label->SetText(std::to_string(static_cast<long long>(std::ceil(damageTarget.GetHealth()))));
}

void EnemyInfoUi::UpdateDifficulty(DifficultyTypes difficultyType) {
    platform::Image* icon = m_dangerIcon.Get();
    const ItemDatabase* database = ItemDatabase::Instance();
    const ColorPaletteSO* colors = database != nullptr ? database->GameColors() : nullptr;
    if (icon != nullptr && colors != nullptr)
        icon->SetColor(colors->GetLevelDifficultyColor(difficultyType));
}

void EnemyInfoUi::DoDamage(float damage, const DamageTarget& damageTarget) {
    UpdateHealth(damageTarget);
    StopCoroutine(m_damageRoutine);
    m_damageRoutine = {};
    platform::Image* chunk = m_lifeRemoveImage.Get();
    if (chunk == nullptr)
        return;
    chunk->gameObject()->SetActive(true);
    chunk->SetColor(m_lifeRemoveImageColor);
    platform::RectTransform* panel = m_rectTransform.Get();
    platform::RectTransform* chunkRect = m_lifeRemoveRect.Get();
    if (panel != nullptr && chunkRect != nullptr) {
        const float width = panel->rect().width;
        const float maxHealth = damageTarget.GetMaxHealth();
        const float share = maxHealth > 0.0f ? damage / maxHealth : 0.0f;
        chunkRect->SetSizeDelta(platform::Vector2(width * share, chunkRect->sizeDelta().y));
        chunkRect->SetAnchoredPosition(platform::Vector2(width * damageTarget.GetHealthProgress(),
                                                         chunkRect->anchoredPosition().y));
    }
    if (isActiveAndEnabled())
        m_damageRoutine = StartCoroutine(FadeChunk());
}

platform::Routine EnemyInfoUi::FadeChunk() {
    float timeLeft = DAMAGE_FADE_SECONDS;
    while (timeLeft > 0.0f) {
        co_await platform::NextFrame();
        timeLeft = std::max(timeLeft - platform::Time::deltaTime(), 0.0f);
        if (platform::Image* chunk = m_lifeRemoveImage.Get()) {
            platform::Color color = chunk->color();
            color.a = timeLeft;
            chunk->SetColor(color);
        }
    }
    m_damageRoutine = {};
}

void EnemyInfoUi::Deserialize(platform::JsonReader& reader) {
    EntityInfoUi::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

void GatherSourceInfoUi::Awake() {
    EntityInfoUi::Awake();
    ForEachPart(PartResolver(*this));
}

void GatherSourceInfoUi::SetGather(const BaseGatherSource& baseGatherSource) {
    const GameItemSO* item = baseGatherSource.m_gatherResultItem;
    if (platform::Text* label = NameLabel()) {
        label->SetText(
            "<color=#88C564>+" + std::to_string(baseGatherSource.m_quantity) + "</color> " +
            (item != nullptr ? VantorLocalization::Get(item->NameKey()) : std::string()));
    }
    if (platform::Image* icon = m_resourceIcon.Get())
        icon->SetSprite(item != nullptr ? item->Icon() : "");
}

void GatherSourceInfoUi::Deserialize(platform::JsonReader& reader) {
    EntityInfoUi::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

void LootInfoUi::Awake() {
    EntityInfoUi::Awake();
    if (!m_slotPaths.empty()) {
        for (const std::string& path : m_slotPaths) {
            if (ItemSlotUI* slot = FindWidgetPart<ItemSlotUI>(*this, path, "m_slots"))
                m_slots.emplace_back(slot);
        }
    } else if (m_slots.empty()) {
        for (ItemSlotUI* slot : gameObject()->GetComponentsInChildren<ItemSlotUI>(true))
            m_slots.emplace_back(slot);
    }
    if (!m_lastSlotMaskPath.empty()) {
        if (platform::Transform* mask = transform()->Find(m_lastSlotMaskPath))
            m_lastSlotMask = mask->gameObject();
        else
            platform::Debug::LogError("[ERROR] LootInfoUi on '" + gameObject()->name() +
                                      "': no m_lastSlotMask at '" + m_lastSlotMaskPath + "'");
    }
}

void LootInfoUi::SetSlots(std::vector<ItemSlotUI*> slots, platform::GameObject* lastSlotMask) {
    m_slots.clear();
    for (ItemSlotUI* slot : slots)
        m_slots.emplace_back(slot);
    m_lastSlotMask = lastSlotMask;
}

void LootInfoUi::SetLoot(Inventory& inventory, bool showEmptySlots) {
    if (platform::Text* label = NameLabel()) {
        const std::string& key = inventory.InventoryKeyName();
        label->SetText(VantorLocalization::Get(key.empty() ? std::string(LOOT_KEY) : key));
    }
    const int widgets = static_cast<int>(m_slots.size());
    const int shown = std::min(inventory.SlotCount(), widgets);
    platform::GameObject* mask = m_lastSlotMask.Get();
    for (int i = 0; i < widgets; ++i) {
        ItemSlotUI* slot = m_slots[static_cast<size_t>(i)].Get();
        const bool last = i == widgets - 1;
        if (i >= shown) {
            if (slot != nullptr)
                slot->gameObject()->SetActive(false);
            if (last && mask != nullptr)
                mask->SetActive(false);
            continue;
        }
        if (slot == nullptr)
            continue;
        slot->gameObject()->SetActive(true);
        if (last && mask != nullptr)
            mask->SetActive(true);
        slot->Initialize(inventory, i);
        if (!showEmptySlots && slot->IsEmpty())
            slot->gameObject()->SetActive(false);
    }
}

void LootInfoUi::Deserialize(platform::JsonReader& reader) {
    EntityInfoUi::Deserialize(reader);
    reader.Optional("m_slots", m_slotPaths);
    reader.Optional("m_lastSlotMask", m_lastSlotMaskPath);
}

}  // namespace game
