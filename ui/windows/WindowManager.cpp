/*
 * Opening and closing call into each other: OpenWindow may close the top window, whose Closed
 * event leads into WindowClosed, and WindowClosed may reopen the entry below through OpenWindow.
 * Both work on the stack and the active level, so WindowClosed has updated the two before it
 * reopens anything. A Closed subscription lasts for one showing: it is taken after the window
 * opens and dropped as soon as its close is reported. The drag camera is locked by a successful
 * opening and freed when a reported close leaves the stack empty.
 */
#include "ui/windows/WindowManager.h"

#include <algorithm>

#include "camera_hud/DragCamera.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(WindowManager);

namespace {
// Does not check the range: WindowLevel5 is 8, so one up gives 9, Tooltips, which is no window
// level. The callers clamp the result.
GameUILayerTypes Shifted(GameUILayerTypes level, int by) {
    return static_cast<GameUILayerTypes>(static_cast<int>(level) + by);
}
}  // namespace

bool WindowManager::OpenWindow(Window& window, WindowOpenModes openMode,
                               WindowParametersPtr parameters, bool addToQueue, bool playSound) {
    if (!GameUI::IsAvailable())
        return false;
    // Only an active top is closed. When WindowClosed reopens a waiting window in Single mode,
    // that window is itself the inactive top and must not be queued again.
    if (openMode == WindowOpenModes::Single && !m_windowsData.empty()) {
        Window* top = m_windowsData.back().GetWindow();
        // Its close runs WindowClosed at once; the entry stays in the stack.
        if (top != nullptr && top->IsActive())
            top->Close(WindowCloseModes::AddedToQueue);
    }
    const bool ok = window.Initialize(openMode, parameters);
    if (ok && addToQueue)
        m_windowsData.emplace_back(&window, openMode, parameters);
    if (!ok)
        return false;
    // A window that is already active has just taken the new table; raising the level for it would
    // count one showing twice.
    if (!window.IsActive()) {
        // With no level in use the mode does not matter: an overlay starts on WindowLevel1 too. A
        // Single window opened while a level is in use stays on that level.
        if (m_activeLayer == GameUILayerTypes::None) {
            m_activeLayer = GameUILayerTypes::WindowLevel1;
        } else if (openMode == WindowOpenModes::Overlay) {
            const GameUILayerTypes raised = Shifted(m_activeLayer, 1);
            if (raised > GameUILayerTypes::WindowLevel5) {
                platform::Debug::LogError(platform::Format(
                    "[ERROR] Window layer {0} overflow. Setting it to the max available one {1}",
                    ToString(raised), ToString(GameUILayerTypes::WindowLevel5)));
                m_activeLayer = GameUILayerTypes::WindowLevel5;
            } else {
                m_activeLayer = raised;
            }
        }
        if (GameUI* gameUI = GameUI::Instance())
            gameUI->SetupWindowInLayerBeforeOpen(window, m_activeLayer);
        window.Open(playSound);
        Subscribe(window);
    }
    LockDragCamera(true);
    return true;
}

void WindowManager::WindowClosed(Window& window, WindowCloseModes closeMode) {
    // Comes first because the reopening below may concern this same window, stacked twice;
    // unsubscribing afterwards would cut its new subscription.
    Unsubscribe(window);
    if (window.IsActive()) {
        platform::Debug::LogError(
            "[ERROR] Window " + window.gameObject()->name() +
            " can't be active. Must be closed before calling this. You must follow the desired "
            "execution order.");
    }
    if (!GameUI::IsAvailable())
        return;
    // A Single window closed beneath an overlay leaves the level alone: with the overlay on
    // WindowLevel2, that level is still in use.
    if (window.OpenMode() == WindowOpenModes::Overlay ||
        m_activeLayer == GameUILayerTypes::WindowLevel1) {
        GameUI::Instance()->WindowClosed(window, m_activeLayer);
        if (m_activeLayer == GameUILayerTypes::WindowLevel1) {
            m_activeLayer = GameUILayerTypes::None;
        } else {
            const GameUILayerTypes lowered = Shifted(m_activeLayer, -1);
            if (lowered < GameUILayerTypes::WindowLevel1 && lowered != GameUILayerTypes::None) {
                platform::Debug::LogError(platform::Format(
                    "[ERROR] Window layer {0} overflow. Setting it to the min available one {1}",
                    ToString(lowered), ToString(GameUILayerTypes::WindowLevel1)));
                m_activeLayer = GameUILayerTypes::WindowLevel1;
            } else {
                m_activeLayer = lowered;
            }
        }
    }
    if (closeMode != WindowCloseModes::AddedToQueue) {
        // Searches from the bottom, so of two entries for one window the older goes and the newer,
        // with its table, remains.
        auto it = std::find_if(m_windowsData.begin(), m_windowsData.end(),
                               [&](const WindowData& data) { return data.GetWindow() == &window; });
        if (it != m_windowsData.end())
            m_windowsData.erase(it);
        // The window under an overlay was not queued by it, so an overlay's close brings nothing
        // back. A reopened window keeps its present entry, hence no second push.
        if (closeMode == WindowCloseModes::CloseButton &&
            window.OpenMode() != WindowOpenModes::Overlay && !m_windowsData.empty()) {
            // A copy: the reopening may change the stack.
            const WindowData top = m_windowsData.back();
            if (Window* waiting = top.GetWindow())
                OpenWindow(*waiting, top.OpenModes(), top.Parameters(), false, false);
        }
    }
    if (m_windowsData.empty())
        LockDragCamera(false);
}

void WindowManager::CloseAllWindows() {
    WindowManager* manager = Instance();
    if (manager == nullptr)
        return;
    // Closing an open window removes its entry; every entry present now is
    // visited all the same.
    std::vector<platform::Ref<Window>> windows;
    windows.reserve(manager->m_windowsData.size());
    for (const WindowData& data : manager->m_windowsData)
        windows.emplace_back(data.GetWindow());
    for (const platform::Ref<Window>& ref : windows) {
        Window* window = ref.Get();
        if (window != nullptr && window->IsOpened())
            window->Close(WindowCloseModes::NonUserControlled);
    }
    // The manager no longer listens to a queued window, so that window's close did not reach
    // WindowClosed and its entry is still here.
    manager->m_windowsData.clear();
}

WindowTypes WindowManager::GetWindowTypeOpen() {
    WindowManager* manager = Instance();
    if (manager == nullptr)
        return WindowTypes::None;
    // A queued window still counts as opened, so with A waiting under C the answer is A's kind.
    for (const WindowData& data : manager->m_windowsData) {
        Window* window = data.GetWindow();
        if (window != nullptr && window->IsOpened())
            return window->WindowType();
    }
    return WindowTypes::None;
}

void WindowManager::OnWindowClosed(Window* window, WindowCloseModes closeMode) {
    if (window != nullptr)
        WindowClosed(*window, closeMode);
}

void WindowManager::Subscribe(Window& window) {
    if (window.Closed.Subscribe(this, &WindowManager::OnWindowClosed))
        m_subscribed.emplace_back(&window);
}

void WindowManager::Unsubscribe(Window& window) {
    window.Closed.Unsubscribe(this, &WindowManager::OnWindowClosed);
    std::erase_if(m_subscribed,
                  [&](const platform::Ref<Window>& ref) { return !ref || ref.Get() == &window; });
}

void WindowManager::LockDragCamera(bool lock) {
    GameUI* gameUI = GameUI::Instance();
    DragCamera* dragCamera = gameUI != nullptr ? gameUI->GetDragCamera() : nullptr;
    if (dragCamera != nullptr)
        dragCamera->BlockUserMove(lock);
}

void WindowManager::Awake() {
    if (s_instance && s_instance.Get() != this) {
        platform::Object::Destroy(this);
        return;
    }
    s_instance = this;
    m_windowsData.reserve(10);
}

void WindowManager::OnDestroy() {
    for (const platform::Ref<Window>& ref : m_subscribed) {
        if (Window* window = ref.Get())
            window->Closed.Unsubscribe(this, &WindowManager::OnWindowClosed);
    }
    m_subscribed.clear();
    // A second manager destroyed by Awake must leave the first one registered.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
