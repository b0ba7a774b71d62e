// Owns the stack of opened windows and the active window level: every
// opening goes through OpenWindow, every close of an opened window comes back
// through the window's Closed event. It decides which window is on top, which
// waits underneath, on which of the five levels a window shows, and when the
// drag camera may move.
#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "ui/GameUI.h"
#include "ui/windows/Window.h"

namespace game {

// One stack entry: the window with the mode and table of that opening.
class WindowData {
public:
    WindowData(Window* window, WindowOpenModes openModes, WindowParametersPtr parameters)
        : m_window(window), m_openModes(openModes), m_parameters(std::move(parameters)) {}

    Window* GetWindow() const { return m_window.Get(); }
    WindowOpenModes OpenModes() const { return m_openModes; }
    const WindowParametersPtr& Parameters() const { return m_parameters; }

private:
    platform::Ref<Window> m_window;
    WindowOpenModes m_openModes;
    WindowParametersPtr m_parameters;
};

class WindowManager : public platform::Component {
public:
    // The registered manager, or null.
    static WindowManager* Instance() { return s_instance.Get(); }

    // True when the window opened, or was open already and took the new
    // table. In Single mode the top window first waits in the stack (closed
    // with AddedToQueue); with `addToQueue` the opening gets a stack entry.
    // False without a game UI (nothing touched) or when the window refuses
    // to initialise (nothing pushed or opened).
    bool OpenWindow(Window& window, WindowOpenModes openMode, WindowParametersPtr parameters,
                    bool addToQueue, bool playSound);
    // The stack's reaction to a close: lowers the level, removes the entry
    // and, after a close-button close of a non-overlay window, reopens the
    // window that waited underneath.
    void WindowClosed(Window& window, WindowCloseModes closeMode);

    // Closes every opened window (open or queued) without sound and empties
    // the stack; nothing below is reopened. Nothing without a manager.
    static void CloseAllWindows();
    // The kind of the first opened window from the bottom of the stack;
    // None when there is none or no manager.
    static WindowTypes GetWindowTypeOpen();

    bool HasSomeWindowOpened() const { return !m_windowsData.empty(); }
    GameUILayerTypes ActiveLayer() const { return m_activeLayer; }
    // The stack, bottom first.
    const std::vector<WindowData>& WindowsData() const { return m_windowsData; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnWindowClosed(Window* window, WindowCloseModes closeMode);
    void Subscribe(Window& window);
    void Unsubscribe(Window& window);
    static void LockDragCamera(bool lock);

    GameUILayerTypes m_activeLayer = GameUILayerTypes::None;
    std::vector<WindowData> m_windowsData;
    // The windows whose Closed event this manager listens to, so it can let
    // go of them when it is destroyed first.
    std::vector<platform::Ref<Window>> m_subscribed;

    static inline platform::Ref<WindowManager> s_instance;
};

}  // namespace game
