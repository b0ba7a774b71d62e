// Base of every screen of the game. A window exists once, inactive, under the
// UI root and is found by its kind; the window manager opens it with a
// parameter table, which the window reads back with typed getters, and the
// window reports every close through its Closed event.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/AudioCue.h"
#include "ui/windows/WindowParameters.h"
#include "ui/windows/WindowTypes.h"

namespace platform {
class GameObject;
}

namespace game {

class VantorButton;

class Window : public platform::Component {
public:
    using ClosedEvent = platform::Event<Window*, WindowCloseModes>;

    // Raised on every close with the window and the close mode: the only way
    // the window manager learns of a close.
    ClosedEvent Closed;

    // "{name} Type: {kind}"; the getters' error lines name the window so.
    virtual std::string ToString() const;

    // Window classes call the base first, then read their keys, and return
    // false to refuse the opening. The base stores the table and the mode;
    // in Single mode it also sets up the battery saver and the 3D
    // background's quality first.
    virtual bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters);
    // Activates the window, with the open sound when both `playSound` and
    // the window's sounds are on.
    virtual void Open(bool playSound);
    // Deactivates the window, plays the close sound for the player's own
    // closes, then raises Closed.
    virtual void Close(WindowCloseModes closeMode);

    // The window's object is active in the hierarchy.
    bool IsActive() const;
    // Active, or waiting in the stack (last closed with AddedToQueue).
    bool IsOpened() const;

    bool HasParameter(std::string_view key) const;

    // A reference (or any value) of type T from the current table. False when
    // the table is absent or empty, the key is missing, the value is null or
    // of another type; each failure is logged only when `required`. T is the
    // out type: a pointer (engine objects also as a base or derived class),
    // a shared pointer, a function, a list.
    template <class T>
    bool GetObjectParameter(std::string_view key, T& parameter, bool required) const {
        return GetParameter(key, parameter, required);
    }
    // A plain value (bool, int, an enumeration, a text...) from the current
    // table; T may also be a reference type, read as by GetObjectParameter.
    // The same failures, logged when `showError`.
    template <class T>
    bool GetValueParameter(std::string_view key, T& parameter, bool showError) const {
        return GetParameter(key, parameter, showError);
    }

    // The close button's click; the source is the button's object.
    void OnCloseButtonClicked(platform::GameObject* source);
    // The same close, for buttons wired in the window's template.
    void OnCloseButton();
    // The rate-us panel's accept.
    void OnCloseButtonClickedRateUs();

    // Authoring aid: switches pointer hit-testing off on every graphic below
    // the window that is not itself a selectable control.
    void CleanRaycastTargets();

    WindowTypes WindowType() const { return m_windowType; }
    void SetWindowType(WindowTypes type) { m_windowType = type; }
    BackgroundTypes GetBackgroundTypes() const { return m_backgroundTypes; }
    void SetBackgroundTypes(BackgroundTypes type) { m_backgroundTypes = type; }
    const WindowParametersPtr& Parameters() const { return m_parameters; }
    WindowOpenModes OpenMode() const { return m_openMode; }
    WindowCloseModes ClosedMode() const { return m_closedMode; }

    VantorButton* CloseButton() const;
    // Rebinds at once when the window is active.
    void SetCloseButton(VantorButton* button);
    AudioCue& OpenWindowCue() { return m_openWindowCue; }
    AudioCue& CloseWindowCue() { return m_closeWindowCue; }
    bool EnablePostProcessing() const { return m_enablePostProcessing; }
    void SetEnablePostProcessing(bool value) { m_enablePostProcessing = value; }
    bool PlayOpenAndCloseSound() const { return m_playOpenAndCloseSound; }
    void SetPlayOpenAndCloseSound(bool value) { m_playOpenAndCloseSound = value; }

    void Awake() override;
    // Derived windows call the base first.
    void OnEnable() override;
    void OnDisable() override;

    // Fields, all optional: "m_windowType", "m_backgroundTypes" (names),
    // "m_closeButton" (path below the window), "m_openWindowCue",
    // "m_closeWindowCue" (sound definition keys), "m_enablePostProcessing",
    // "m_playOpenAndCloseSound".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // Run whenever the window's object becomes active or inactive.
    virtual void BindCloseButton();
    virtual void UnbindCloseButton();

private:
    template <class T>
    bool GetParameter(std::string_view key, T& parameter, bool log) const {
        parameter = T{};
        std::string (*typeName)() = &WindowParameterTypeName<T>::Get;
        const WindowParameter* value = FindParameter(key, typeName, log);
        if (value == nullptr)
            return false;
        if (value->TryGet(parameter))
            return true;
        parameter = T{};
        if (log)
            LogWrongType(key, typeName(), value->TypeName());
        return false;
    }
    // The non-null entry of the key; null, with the failure logged when
    // `log`, otherwise.
    const WindowParameter* FindParameter(std::string_view key, std::string (*typeName)(),
                                         bool log) const;
    void LogWrongType(std::string_view key, const std::string& typeName,
                      const std::string& storedTypeName) const;
    void PlayCue(AudioCue& cue);

    WindowTypes m_windowType = WindowTypes::None;
    platform::Ref<VantorButton> m_closeButton;
    std::string m_closeButtonPath;
    BackgroundTypes m_backgroundTypes = BackgroundTypes::Default;
    AudioCue m_openWindowCue;
    AudioCue m_closeWindowCue;
    bool m_enablePostProcessing = false;
    bool m_playOpenAndCloseSound = true;
    WindowParametersPtr m_parameters;
    WindowOpenModes m_openMode = WindowOpenModes::None;
    WindowCloseModes m_closedMode = WindowCloseModes::None;
    bool m_closeButtonBound = false;
};

}  // namespace game
