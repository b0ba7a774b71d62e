// The window that presents a recruit fresh from a walkie-talkie as a
// passport: name, profession, rarity stars and colours, attribute points,
// the equipment the recruit brings, its ID code and identity line. Hiring
// stamps the passport, then the recruit joins the city (taking a bed when
// one is free) and the survivors' management window opens; discarding asks
// first and drops the recruit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "city_survivors/CitySurvivorInfoDataModuleBase.h"
#include "city_survivors/CitySurvivorPreviewModule.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "presentation/AudioCue.h"
#include "presentation/CitySurvivorThumbnail.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class CitySurvivorData;
class CitySurvivorPresentationWindow;
class Inventory;
class InventorySlot;
class SurvivorPlayer;

// One equipment slot of the passport: the item's icon, or a text when the
// slot is empty, with bars in the active or inactive colour.
class CitySurvivorEquipmentSlotPreview : public platform::Component {
public:
    static constexpr platform::Color DEFAULT_ACTIVE_COLOR{0.0f, 1.0f, 1.0f, 1.0f};
    static constexpr platform::Color DEFAULT_INACTIVE_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

    // An item shows its icon in the active colour; an empty slot (or none)
    // hides the icon and shows the empty-slot text, inactive.
    void Initialize(const InventorySlot* inventorySlot);
    // The bars and the empty-slot text take the active or inactive colour.
    void SetColor(bool active);

    platform::Image* Icon() const { return m_icon.Get(); }
    platform::Text* EmptySlotText() const { return m_emptySlotText.Get(); }
    void SetParts(platform::Image* icon, platform::Text* emptySlotText,
                  std::vector<platform::Image*> bars);

    void Awake() override;
    // "m_icon", "m_emptySlotText" (paths), "m_bars" (a list of paths),
    // "m_activeColor", "m_inactiveColor"; all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
        f(m_emptySlotText, "m_emptySlotText");
    }

    WidgetPart<platform::Image> m_icon;
    WidgetPart<platform::Text> m_emptySlotText;
    std::vector<WidgetPart<platform::Image>> m_bars;
    platform::Color m_activeColor = DEFAULT_ACTIVE_COLOR;
    platform::Color m_inactiveColor = DEFAULT_INACTIVE_COLOR;
};

// The passport's row of equipment slots, in the order of the survivor's
// equipment inventory.
class CitySurvivorEquipPreviewModule : public platform::Component {
public:
    // Slot k of the inventory fills preview k, for every k below both
    // counts; previews beyond the inventory are left as they are.
    void Initialize(const Inventory* inventory);

    const std::vector<WidgetPart<CitySurvivorEquipmentSlotPreview>>& Slots() const {
        return m_slots;
    }
    void SetSlots(const std::vector<CitySurvivorEquipmentSlotPreview*>& slots);

    void Awake() override;
    // "m_slots": a list of paths below the module, optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<WidgetPart<CitySurvivorEquipmentSlotPreview>> m_slots;
};

// The passport of the presented recruit, with the hire (green) and discard
// (red) buttons; name, profession, stars and attributes as every survivor
// screen shows them.
class CitySurvivorPreviewInfoDataModule : public CitySurvivorInfoDataModuleBase {
public:
    static constexpr std::string_view DISCARD_TITLE_KEY = "_DISCARD";
    static constexpr std::string_view DISCARD_QUESTION_KEY = "DISCARD_SURVIVOR_QUESTION_KEY";
    // How long the stamp shows before the window closes and the recruit
    // joins the city.
    static constexpr float HIRE_STAMP_SECONDS = 1.5f;

    // The base passport, then the stamp hidden, the equipment row, the ID
    // code, the identity line and the band's rarity colour. The recruit
    // becomes the survivor the recruit analytics speak of.
    void Initialize(Window* owner, SurvivorPlayer* player, CitySurvivorData* survivor) override;
    // Hire: stamps the passport, then hires (CloseWithHireAnim).
    void GreenClicked() override;
    // Discard: asks in the two-option window; CloseAction gets the answer.
    void RedClicked() override;
    // On a confirmed discard the window closes and the recruit is dropped.
    void CloseAction(bool confirmed);
    // The buttons hidden, the stamp shown with its sound, a wait, then the
    // window closed, the recruit appended to the main local player's city
    // and activated when a bed is free, the save marked changed and the
    // management window opened on the city's survivors.
    platform::Routine CloseWithHireAnim();
    // The name, and the identity line, whose namesake count follows it.
    void RefreshName() override;
    void RefreshLargeCodeText();
    // Survivors of the main local player's city named exactly like this one.
    int GetTocayosCount() const;
    static std::string GenerateDni(int seed);

    platform::Text* DniText() const { return m_dniText.Get(); }
    platform::Text* LargeCodeText() const { return m_largeCodeText.Get(); }
    platform::GameObject* HiredStamp() const { return m_hiredStamp.Get(); }
    platform::Image* PassportBand() const { return m_passportBand.Get(); }
    CitySurvivorEquipPreviewModule* EquipPreview() const { return m_equipPreview.Get(); }
    // The last two-option window this module opened, while it lives.
    Window* ConfirmationWindow() const { return m_lastConfirmationWindow.Get(); }
    AudioCue& StampSound() { return m_stampSound; }

    // Parts set in code win over the template's paths.
    void SetPassportParts(platform::Text* dni, platform::Text* largeCode,
                          platform::GameObject* hiredStamp, CitySurvivorEquipPreviewModule* equip);

    void Awake() override;
    // The base's parts, and paths below the module, all optional:
    // "m_equipPreview", "m_dniText", "m_largeCodeText", "m_hiredStamp",
    // "m_passportBand"; "m_stampSound" (a sound definition key).
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_equipPreview, "m_equipPreview");
        f(m_dniText, "m_dniText");
        f(m_largeCodeText, "m_largeCodeText");
        f(m_hiredStamp, "m_hiredStamp");
        f(m_passportBand, "m_passportBand");
    }

    WidgetPart<CitySurvivorEquipPreviewModule> m_equipPreview;
    WidgetPart<platform::Text> m_dniText;
    WidgetPart<platform::Text> m_largeCodeText;
    WidgetPart<platform::GameObject> m_hiredStamp;
    WidgetPart<platform::Image> m_passportBand;
    AudioCue m_stampSound;
    std::string m_builder;
    std::string m_dni;
    // Set once the hire or the discard has begun: the recruit is no longer
    // the passport's to act on.
    bool m_decided = false;
};

class CitySurvivorPresentationWindow : public Window {
public:
    static constexpr std::string_view CITY_SURVIVOR_DATA = "CITY_SURVIVOR_DATA";
    static constexpr std::string_view SURVIVOR_PLAYER = "SURVIVOR_PLAYER";
    static constexpr std::string_view PRESENTATION_ANIM = "PRESENTATION_ANIM";
    // The plinth of the 3D background, as the survivor windows leave it.
    static constexpr float PLINTH_HEIGHT = 1.85f;
    static constexpr float PLINTH_PITCH = 8.0f;
    static constexpr float PLINTH_YAW = 145.0f;
    // How the model stands once the presentation has brought it in.
    static constexpr platform::Vector3 PRESENTATION_ROTATION{7.0f, -170.0f, 0.0f};

    CitySurvivorPresentationWindow();

    // Refused unless "CITY_SURVIVOR_DATA", "SURVIVOR_PLAYER" and
    // "PRESENTATION_ANIM" are all given.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // With the presentation flag the cinematic plays and the window waits
    // for the model; without it the cinematic is stopped.
    void Open(bool playSound) override;
    // Put aside for a window stacked over it, it comes back without the
    // presentation. Always: the 3D background released, routines stopped,
    // an autosave asked for.
    void Close(WindowCloseModes closeMode) override;
    // The preview module (the model's attack and armour) and the passport.
    void InitializeModules(CitySurvivorData* survivor, SurvivorPlayer* player);
    void Update() override;
    // The portrait renderer's model of the recruit: a survivor's model goes
    // to the preview module, which reads its attack and armour.
    void OnModelSpawned(platform::GameObject* model);

    CitySurvivorData* PresentedSurvivor() const { return m_citySurvivorData; }
    bool PresentationAnim() const { return m_presentationAnim; }
    bool WaitingForModel() const { return m_waitingForModel; }
    CitySurvivorPreviewInfoDataModule* InfoModule() const { return m_infoDataModule.Get(); }
    CitySurvivorPreviewModule* PreviewModule() const { return m_previewModule.Get(); }
    CitySurvivorThumbnail* Thumbnail() const { return m_thumbnail.Get(); }
    platform::Text* NameLabel() const;
    VantorButton* HireButton() const;
    VantorButton* DiscardButton() const;
    platform::Text* SurvivorsCountText() const { return m_survivorsCountText.Get(); }
    platform::GameObject* AnimationObject() const { return m_animationObject.Get(); }
    const std::vector<WidgetPart<platform::Graphic>>& RarityGraphics() const {
        return m_rarityGraphics;
    }

    // Parts set in code win over the template's paths.
    void SetParts(CitySurvivorPreviewInfoDataModule* info, platform::Text* survivorsCount,
                  std::vector<platform::Graphic*> rarityGraphics);

    void Awake() override;
    // The window's fields, and paths below the window, all optional:
    // "m_infoDataModule", "m_previewModule", "m_thumbnail", "m_survivorsCountText",
    // "m_animationObject", "m_playableDirector", "m_rarityGraphics" (a list of paths).
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_infoDataModule, "m_infoDataModule");
        f(m_previewModule, "m_previewModule");
        f(m_thumbnail, "m_thumbnail");
        f(m_survivorsCountText, "m_survivorsCountText");
        f(m_animationObject, "m_animationObject");
        f(m_playableDirector, "m_playableDirector");
    }

    WidgetPart<CitySurvivorPreviewInfoDataModule> m_infoDataModule;
    WidgetPart<CitySurvivorPreviewModule> m_previewModule;
    WidgetPart<CitySurvivorThumbnail> m_thumbnail;
    WidgetPart<platform::Text> m_survivorsCountText;
    WidgetPart<platform::GameObject> m_animationObject;
    WidgetPart<platform::PlayableDirector> m_playableDirector;
    std::vector<WidgetPart<platform::Graphic>> m_rarityGraphics;

    // Owned by the factory until hired, then by the city.
    CitySurvivorData* m_citySurvivorData = nullptr;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    bool m_presentationAnim = false;
    bool m_waitingForModel = false;
    platform::Ref<platform::Transform> m_modelTransform;
    std::string m_builder;
};

}  // namespace game
