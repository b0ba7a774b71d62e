// The info panels of the targeted entity on the HUD: the base fades in and
// out and holds the name; the enemy panel adds level, danger colour and a
// health bar with a fading chunk per hit, the gather panel the resource, the
// loot panel the container's slots.
#pragma once

#include <string>
#include <vector>

#include "creatures/DifficultyTypes.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class BaseGatherSource;
class DamageTarget;
class Inventory;
class ItemSlotUI;

class EntityInfoUi : public platform::Component {
public:
    // Seconds of a fade in; a fade out takes half.
    static constexpr float FADE_LENGTH = 0.25f;

    platform::Text* NameLabel() const { return m_nameLabel.Get(); }
    // Fades run in game time and replace a running one.
    void FadeIn();
    // Switches the panel off at the end (at once when it is not shown).
    void FadeOut();
    void Toggle(bool toggle) {
        if (toggle)
            FadeIn();
        else
            FadeOut();
    }
    // The canvas group's alpha; 1 without one.
    float Alpha() const;

    // Resolves the parts and finds the canvas group on the panel.
    void Awake() override;
    // Field "m_nameLabel" (path), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_nameLabel, "m_nameLabel");
    }
    platform::Routine Fade(bool fadeIn, float length);

    WidgetPart<platform::Text> m_nameLabel;
    platform::Ref<platform::CanvasGroup> m_canvasGroup;
    platform::Coroutine m_fadeRoutine;
};

class EnemyInfoUi : public EntityInfoUi {
public:
    // Seconds, in game time, of the hit chunk's fade.
    static constexpr float DAMAGE_FADE_SECONDS = 1.0f;

    // Shows level + 1 (at least 1), the danger colour and the health, and
    // hides the hit chunk.
    void SetEnemy(const DamageTarget& damageTarget, int level, DifficultyTypes difficulty);
    // The health, then a chunk over the bar for the health lost that fades
    // away; a new hit restarts it.
    void DoDamage(float damage, const DamageTarget& damageTarget);
    // Bar at the health progress; value label the health rounded up.
    void UpdateHealth(const DamageTarget& damageTarget);
    // The palette's colour of the difficulty (the item database's game colours).
    void UpdateDifficulty(DifficultyTypes difficultyType);

    platform::Slider* HealthSlider() const { return m_healthSlider.Get(); }
    platform::Text* HealthValueLabel() const { return m_healthValueLabel.Get(); }
    platform::Text* LevelLabel() const { return m_levelLabel.Get(); }
    platform::Image* DangerIcon() const { return m_dangerIcon.Get(); }
    platform::Image* LifeRemoveImage() const { return m_lifeRemoveImage.Get(); }

    void Awake() override;
    // Fields "m_healthSlider", "m_healthValueLabel", "m_levelLabel",
    // "m_dangerIcon", "m_lifeRemoveImage" (paths), and the base's.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_healthSlider, "m_healthSlider");
        f(m_healthValueLabel, "m_healthValueLabel");
        f(m_levelLabel, "m_levelLabel");
        f(m_dangerIcon, "m_dangerIcon");
        f(m_lifeRemoveImage, "m_lifeRemoveImage");
    }
    platform::Routine FadeChunk();

    WidgetPart<platform::Slider> m_healthSlider;
    WidgetPart<platform::Text> m_healthValueLabel;
    WidgetPart<platform::Text> m_levelLabel;
    WidgetPart<platform::Image> m_dangerIcon;
    WidgetPart<platform::Image> m_lifeRemoveImage;
    platform::Color m_lifeRemoveImageColor = platform::Color::white();
    platform::Ref<platform::RectTransform> m_rectTransform;
    platform::Ref<platform::RectTransform> m_lifeRemoveRect;
    platform::Coroutine m_damageRoutine;
};

class GatherSourceInfoUi : public EntityInfoUi {
public:
    // "+quantity name" of the gathered item, and its icon.
    void SetGather(const BaseGatherSource& baseGatherSource);
    platform::Image* ResourceIcon() const { return m_resourceIcon.Get(); }

    void Awake() override;
    // Field "m_resourceIcon" (path), and the base's.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_resourceIcon, "m_resourceIcon");
    }

    WidgetPart<platform::Image> m_resourceIcon;
};

class LootInfoUi : public EntityInfoUi {
public:
    // The title of a container without a name of its own.
    static constexpr const char* LOOT_KEY = "_LOOT";

    // The container's name and one widget per slot, as far as the widgets
    // go; the last widget in use carries the mask. Without showEmptySlots
    // empty slots hide their widget.
    void SetLoot(Inventory& inventory, bool showEmptySlots);
    void SetSlots(std::vector<ItemSlotUI*> slots, platform::GameObject* lastSlotMask);
    platform::GameObject* LastSlotMask() const { return m_lastSlotMask.Get(); }

    // The named slot widgets, else every ItemSlotUI below the panel.
    void Awake() override;
    // Fields "m_slots" (array of paths), "m_lastSlotMask" (path), and the
    // base's.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<platform::Ref<ItemSlotUI>> m_slots;
    platform::Ref<platform::GameObject> m_lastSlotMask;
    std::vector<std::string> m_slotPaths;
    std::string m_lastSlotMaskPath;
};

}  // namespace game
