// The configuration window of one hired city survivor: its information
// (name, profession, stars, attributes, days in the shelter, language), its
// model's attack and armour with the five equipment slots, and the player's
// bag to equip it from. From here the player renames the survivor (the
// edit-text popup), equips it and expels it. Two states: the information
// and the bag.
#pragma once

#include <string_view>

#include "city_survivors/CitySurvivorInfoDataModuleUI.h"
#include "city_survivors/CitySurvivorInventoryUI.h"
#include "city_survivors/CitySurvivorPreviewModule.h"
#include "platform/animation/Animator.h"
#include "platform/object/Object.h"
#include "platform/ui/RectTransform.h"
#include "presentation/CitySurvivorThumbnail.h"
#include "screens/SurvivorCameraHelper.h"
#include "screens/SurvivorRotateWithDragHelper.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/widgets/WindowHeaderUI.h"
#include "ui/windows/Window.h"

namespace game {

class CitySurvivorData;

class CitySurvivorConfigWindow : public Window {
public:
    enum class WindowState : int { Info = 0, Inventory = 1 };

    static constexpr std::string_view CITY_SURVIVOR_DATA = "CITY_SURVIVOR_DATA";
    static constexpr std::string_view SURVIVOR_PLAYER = "SURVIVOR_PLAYER";
    static constexpr std::string_view TITLE_KEY = "CITY_SURVIVOR_INFO_WINDOW_TITLE_KEY";
    // The 3D background's framing of the survivor's model.
    static constexpr float PLINTH_HEIGHT = 1.85f;
    static constexpr float PLINTH_PITCH = 8.0f;
    static constexpr float PLINTH_YAW = 145.0f;

    CitySurvivorConfigWindow();
    ~CitySurvivorConfigWindow() override;

    // Refused without "CITY_SURVIVOR_DATA" or "SURVIVOR_PLAYER". Shows the
    // survivor in the information state, with the survivor's equipment and
    // the main bag as the inventory controller's two inventories.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // Releases the model and the 3D background and asks for an autosave.
    void Close(WindowCloseModes closeMode) override;

    // Info shows the information module, Inventory the bag; other values
    // are ignored.
    void SetStateWindow(WindowState state);
    WindowState State() const { return m_state; }
    // Moves the selected bag item onto the survivor, swapping with what it
    // wears in that slot.
    void Equip(ItemSlotUI* selectedSlot);
    void RefreshAllInfo();
    void PauseAnimator();
    // Hooks for the template's controls and animation events.
    void OpenInventory() { SetStateWindow(WindowState::Inventory); }
    void SlotClicked() { SetStateWindow(WindowState::Inventory); }
    void CancelInventoryClicked() { SetStateWindow(WindowState::Info); }

    CitySurvivorData* ShownSurvivor() const { return m_citySurvivorData; }
    CitySurvivorInfoDataModuleUI* InfoModule() const { return m_infoModule.Get(); }
    CitySurvivorEquipModuleUI* EquipModule() const { return m_equipModule.Get(); }
    CitySurvivorInventoryUI* BagView() const { return m_bagView.Get(); }
    CitySurvivorThumbnail* Thumbnail() const { return m_thumbnail.Get(); }
    WindowHeaderUI* Header() const { return m_header.Get(); }
    bool IsWaitingForModel() const { return m_waitingForModel; }
    struct Parts {
        WindowHeaderUI* header = nullptr;
        CitySurvivorInfoDataModuleUI* infoModule = nullptr;
        CitySurvivorEquipModuleUI* equipModule = nullptr;
        CitySurvivorInventoryUI* bagView = nullptr;
        CitySurvivorThumbnail* thumbnail = nullptr;
        platform::RectTransform* modelRect = nullptr;
    };
    // Parts set in code win over the template's paths.
    void SetParts(const Parts& parts);
    void SetAnimatorToPause(platform::Animator* animator) { m_animatorToPause = animator; }

    void Awake() override;
    // Waits for the model while the flag is set.
    void Update() override;
    void OnDestroy() override;
    // The window's fields, and "m_header", "m_headerTitle", "m_infoModule", "m_equipModule",
    // "m_bagView", "m_thumbnail", "m_modelRect", "m_animatorToPause" (paths
    // below the window), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_header, "m_header");
        f(m_headerTitle, "m_headerTitle");
        f(m_infoModule, "m_infoModule");
        f(m_equipModule, "m_equipModule");
        f(m_bagView, "m_bagView");
        f(m_thumbnail, "m_thumbnail");
        f(m_modelRect, "m_modelRect");
        f(m_animatorToPausePart, "m_animatorToPause");
    }
    void OnModelSpawned(platform::GameObject* model);
    void WaitForModel();

    WidgetPart<WindowHeaderUI> m_header;
    // The header's title text: the header has not woken at the first opening.
    WidgetPart<VantorText> m_headerTitle;
    WidgetPart<CitySurvivorInfoDataModuleUI> m_infoModule;
    WidgetPart<CitySurvivorEquipModuleUI> m_equipModule;
    WidgetPart<CitySurvivorInventoryUI> m_bagView;
    WidgetPart<CitySurvivorThumbnail> m_thumbnail;
    WidgetPart<platform::RectTransform> m_modelRect;
    WidgetPart<platform::Animator> m_animatorToPausePart;
    platform::Ref<platform::Animator> m_animatorToPause;
    platform::Ref<SurvivorRotateWithDragHelper> m_rotateHelper;
    platform::Ref<SurvivorCameraHelper> m_cameraHelper;
    platform::Ref<platform::Transform> m_modelTransform;
    // Owned by the city's list; valid while the window shows it.
    CitySurvivorData* m_citySurvivorData = nullptr;
    bool m_waitingForModel = false;
    WindowState m_state = WindowState::Info;
};

}  // namespace game
