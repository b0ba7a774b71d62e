// The window where the player changes their own survivor's look (hair,
// beard, hair and skin colour) on the model behind it, and picks a unique
// player name that the game server validates. Every look change is applied
// to the model at once, marked for saving and announced to the match.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "screens/SurvivorRotateWithDragHelper.h"
#include "ui/widgets/ArraySelectorUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/widgets/WindowHeaderUI.h"
#include "ui/windows/Window.h"

namespace game {

class EditTextWindow;
class PlayerCustomizationLibrarySO;
class Survivor;
class SurvivorCameraHelper;

class ConfigPlayerWindow : public Window {
public:
    static constexpr std::string_view SURVIVOR_PARAM_KEY = "Survivor";
    static constexpr std::string_view HAIR_SELECTOR_TITLE = "_HAIR";
    static constexpr std::string_view BEARD_SELECTOR_TITLE = "_BEARD";
    static constexpr std::string_view HAIR_COLOR_SELECTOR_TITLE = "HAIR_COLOR";
    static constexpr std::string_view SKIN_COLOR_SELECTOR_TITLE = "SKIN_COLOR";
    static constexpr std::string_view GENDER_COLOR_SELECTOR_TITLE = "_GENDER";
    static constexpr std::string_view PLAYER_NAME = "PLAYER_NAME";
    static constexpr std::string_view UNIQUE_PLAYER_NAME = "UNIQUE_PLAYER_NAME";
    static constexpr std::string_view WAITING_SERVER = "WAITING_SERVER";
    static constexpr std::string_view CHOOSE_DIFFERENT_USERNAME_ERROR =
        "CHOOSE_DIFFERENT_USERNAME_ERROR";
    static constexpr std::string_view GENERIC_SERVER_ERROR = "PAYMENT_FAILED_KEY";
    static constexpr std::string_view USERNAME_CHANGED_MSG = "USERNAME_CHANGED_MSG";
    static constexpr std::string_view HEADER_KEY = "CONFIG_PLAYER_WINDOW_KEY";
    // The model framing behind the window.
    static constexpr float PLINTH_HEIGHT = 1.85f;
    static constexpr float PLINTH_PITCH = 8.0f;
    static constexpr float PLINTH_YAW = 145.0f;

    ConfigPlayerWindow();

    // Refuses the opening without "Survivor" (logged). Outside intro mode
    // the survivor's model is framed behind the window on the inventory
    // layer and can be turned by dragging.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    void Open(bool playSound) override;
    // Releases the model and asks for an automatic save, which writes only
    // when a change was marked.
    void Close(WindowCloseModes closeMode) override;

    // The five selectors from the player record.
    void InitializeSelectors();
    void OnHairChanged(int index);
    void OnBeardChanged(int index);
    void OnHairColorChanged(int index);
    void OnSkinColorChanged(int index);
    // Index 0 is male, 1 female.
    void OnGenderChanged(int index);

    void OnEditButtonClicked(platform::GameObject* source);
    // Opens the name editor in validation mode; the intro calls it too.
    void ChangeUserName();
    // The name editor's answer.
    void OnUserNameChanged(bool accepted, const std::string& newText);
    // The server's answer on the pending name.
    void UserNameChangedInServer(bool success, const std::string& errorMsg);
    // In a match, tells the peers to rebuild the look.
    void SendSkinModifiedMessage();

    Survivor* CurrentSurvivor() const;
    // The open name editor, or null.
    EditTextWindow* NameEditor() const;
    const std::string& PendingName() const { return m_pendingNameToChangeOnServer; }

    struct Parts {
        SurvivorRotateWithDragHelper* cameraHelper = nullptr;
        ArraySelectorUI* hairSelector = nullptr;
        ArraySelectorUI* beardSelector = nullptr;
        ArraySelectorUI* hairColorSelector = nullptr;
        ArraySelectorUI* skinColorSelector = nullptr;
        ArraySelectorUI* genderSelector = nullptr;
        VantorButton* editNameButton = nullptr;
        platform::Text* altNameText = nullptr;
        WindowHeaderUI* windowHeaderUI = nullptr;
    };
    // The window's parts, below the window.
    void SetParts(const Parts& parts);
    Parts GetParts() const;
    void SetCustomizationLibrary(const PlayerCustomizationLibrarySO* library) {
        m_customizationLibrary = library;
    }
    bool IntroMode() const { return m_introMode; }
    void SetIntroMode(bool introMode) { m_introMode = introMode; }
    bool AutoCloseNameWindowWhenSuccess() const { return m_autoCloseNameWindowWhenSuccess; }
    void SetAutoCloseNameWindowWhenSuccess(bool value) { m_autoCloseNameWindowWhenSuccess = value; }

    void Awake() override;
    // The window's fields, and "m_cameraHelper", "m_hairSelector",
    // "m_beardSelector", "m_hairColorSelector", "m_skinColorSelector",
    // "m_genderSelector", "m_editNameButton", "m_altNameText",
    // "m_windowHeaderUI" (paths below the window), "m_customizationLibrary"
    // (a definition key), "m_autoCloseNameWindowWhenSuccess", "m_introMode";
    // all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_cameraHelper, "m_cameraHelper");
        f(m_hairSelector, "m_hairSelector");
        f(m_beardSelector, "m_beardSelector");
        f(m_hairColorSelector, "m_hairColorSelector");
        f(m_skinColorSelector, "m_skinColorSelector");
        f(m_genderSelector, "m_genderSelector");
        f(m_editNameButton, "m_editNameButton");
        f(m_altNameText, "m_altNameText");
        f(m_windowHeaderUI, "m_windowHeaderUI");
    }
    void Subscribe(bool subscribe);
    // Rebuilds the model, marks the save changed and tells the match.
    void ApplyLook();
    void RecolorHairColorImage();
    void RecolorSkinColorImage();
    platform::Transform* Model() const;

    WidgetPart<SurvivorRotateWithDragHelper> m_cameraHelper;
    WidgetPart<ArraySelectorUI> m_hairSelector;
    WidgetPart<ArraySelectorUI> m_beardSelector;
    WidgetPart<ArraySelectorUI> m_hairColorSelector;
    WidgetPart<ArraySelectorUI> m_skinColorSelector;
    WidgetPart<ArraySelectorUI> m_genderSelector;
    WidgetPart<VantorButton> m_editNameButton;
    WidgetPart<platform::Text> m_altNameText;
    WidgetPart<WindowHeaderUI> m_windowHeaderUI;
    const PlayerCustomizationLibrarySO* m_customizationLibrary = nullptr;
    bool m_autoCloseNameWindowWhenSuccess = false;
    bool m_introMode = false;

    platform::Ref<Survivor> m_survivor;
    platform::Ref<SurvivorCameraHelper> m_survivorVisualHelper;
    std::string m_pendingNameToChangeOnServer;
    platform::Ref<EditTextWindow> m_editTextWindow;
    platform::Ref<VantorButton> m_subscribedEditButton;
};

}  // namespace game
