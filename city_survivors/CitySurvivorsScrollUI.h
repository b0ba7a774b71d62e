// The survivors' list of the commander bar: one place per bed of the city,
// the active survivors first, then open places up to the free beds and
// locked places beyond them. Tapping a survivor selects it in the city.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class CitySurvivorData;
class CitySurvivorThumbnail;
class CommanderModeUI;

// One place of the list: a survivor's name and portrait, or the empty look
// with its lock.
class CitySurvivorsSlotUI : public platform::Component {
public:
    // Raised with the shown survivor (null for an empty place) and the slot.
    platform::Event<CitySurvivorData*, CitySurvivorsSlotUI*> OnItemClick;

    void Initialize(CitySurvivorData* survivor, platform::Color backgroundColor);
    void InitializeAsEmpty(bool isLocked);
    void ToggleGlow(bool toggle);

    bool IsEmpty() const { return m_isEmpty; }
    // The shown survivor; null for an empty place. Owned by the city.
    CitySurvivorData* Data() const { return m_data; }
    bool IsLocked() const;
    bool IsGlowing() const;

    VantorButton* Button() const { return m_button.Get(); }
    platform::Text* NameText() const { return m_nameText.Get(); }
    CitySurvivorThumbnail* Thumbnail() const;
    platform::Image* Background() const { return m_background.Get(); }
    platform::GameObject* FullObject() const { return m_fullGameObject.Get(); }
    platform::GameObject* EmptyObject() const { return m_emptyGameObject.Get(); }
    platform::GameObject* LockObject() const { return m_lockGameObject.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // "m_background", "m_button", "m_glow", "m_nameText", "m_thumbnail",
    // "m_fullGameObject",
    // "m_emptyGameObject", "m_lockGameObject" (paths below the slot), all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_background, "m_background");
        f(m_button, "m_button");
        f(m_glow, "m_glow");
        f(m_nameText, "m_nameText");
        f(m_thumbnail, "m_thumbnail");
        f(m_fullGameObject, "m_fullGameObject");
        f(m_emptyGameObject, "m_emptyGameObject");
        f(m_lockGameObject, "m_lockGameObject");
    }
    void Clicked(platform::GameObject* source);

    WidgetPart<platform::Image> m_background;
    WidgetPart<VantorButton> m_button;
    WidgetPart<platform::GameObject> m_glow;
    WidgetPart<platform::Text> m_nameText;
    WidgetPart<CitySurvivorThumbnail> m_thumbnail;
    WidgetPart<platform::GameObject> m_fullGameObject;
    WidgetPart<platform::GameObject> m_emptyGameObject;
    WidgetPart<platform::GameObject> m_lockGameObject;
    platform::Ref<VantorButton> m_boundButton;
    CitySurvivorData* m_data = nullptr;
    bool m_isEmpty = true;
};

class CitySurvivorsScrollUI : public platform::Component {
public:
    // The city's survivor records, in display order; owned by the city.
    using SurvivorList = std::vector<std::unique_ptr<CitySurvivorData>>;

    // The active survivors of the list fill the places in order; the other
    // places are open up to the main local player's free beds and locked
    // beyond them.
    void Initialize(const SurvivorList* survivors);
    // The first place showing a survivor of that unique id glows; the
    // places before it lose their glow.
    void SelectCurrentSurvivor(const CitySurvivorData* survivor);
    // No place glows.
    void DeselectCurrentSurvivor();
    void SetOwner(CommanderModeUI* owner) { m_owner = owner; }

    // The places of the template, in order; parts that are gone are left out.
    std::vector<CitySurvivorsSlotUI*> Slots() const;
    // Places set in code win over the template's.
    void SetSlots(const std::vector<CitySurvivorsSlotUI*>& slots);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // "m_citySurvivorsSlots" (paths below the list), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void SlotClicked(CitySurvivorData* survivor, CitySurvivorsSlotUI* slot);
    void Listen(bool listen);

    std::vector<WidgetPart<CitySurvivorsSlotUI>> m_citySurvivorsSlots;
    std::vector<platform::Ref<CitySurvivorsSlotUI>> m_listened;
    platform::Ref<CommanderModeUI> m_owner;
    // The city's list the places were filled from; the player's city
    // outlives the screen.
    const SurvivorList* m_survivors = nullptr;
};

}  // namespace game
