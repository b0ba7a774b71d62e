/*
 * Drives the window stack through real components: a fixture builds a game UI with seven layers, a
 * manager, a directory and one counting window per kind, and the tests open and close windows
 * through the directory or the manager. After each step they compare the stack, the active level,
 * canvas and input state, and the drag lock. One table-driven test runs many typed openers and
 * reads back the keys they packed. A separate fixture starts without a UI, so that one can be
 * loaded from a JSON template instead. Singletons are shared static state, which is why tests
 * clear the stack between cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camera_hud/DragCamera.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/transactions/Transaction.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTesting.h"
#include "player/Survivor.h"
#include "presentation/AudioCue.h"
#include "presentation/AudioCueTesting.h"
#include "presentation/SoundManager.h"
#include "ui/GameUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using L = GameUILayerTypes;
using M = WindowOpenModes;

// A window that counts its openings and can insist on one key.
class ProbeWindow : public Window {
public:
    // Empty means that each table is accepted; otherwise a table without this key makes Initialize
    // refuse.
    std::string requiredKey;
    int openCalls = 0;
    bool lastPlaySound = false;

    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override {
        // The base stores the table first, because the look-up below reads from it. Its own result
        // is not used: the required key alone decides.
        Window::Initialize(openMode, std::move(parameters));
        std::string value;
        return requiredKey.empty() || GetValueParameter(requiredKey, value, true);
    }
    void Open(bool playSound) override {
        ++openCalls;
        lastPlaySound = playSound;
        Window::Open(playSound);
    }
};

// Builds the tree GameUI > Directory > one window per kind, with the layer canvases and the drag
// camera as separate objects. The tests share no UI: SetUp makes a new one for each.
class WindowManagerTest : public platform::testkit::UiTest {
protected:
    // The dynamically found window: under the directory, not listed.
    static constexpr WindowTypes kUnlisted = WindowTypes::RateUsWindow;

    void SetUp() override {
        UiTest::SetUp();
        GameObject* root = GameObject::Create("GameUI");
        // The root stays inactive while it is put together. The directory's Awake deactivates the
        // listed windows, so the list has to be filled before the root is switched on at the end.
        root->SetActive(false);
        std::vector<GameUILayer> layers;
        // Sorting orders follow the list: Floating 0, Gameplay 1, WindowLevel1 2, and so on up to
        // WindowLevel5 with 6. The top-priority test relies on the 2 when it checks that the
        // canvas got its own order back.
        int order = 0;
        for (L type : {L::Floating, L::Gameplay, L::WindowLevel1, L::WindowLevel2, L::WindowLevel3,
                       L::WindowLevel4, L::WindowLevel5}) {
            platform::Canvas* canvas = MakeCanvas(ToString(type), order++);
            canvas->gameObject()->AddComponent<platform::CanvasGroup>();
            layers.emplace_back(type, canvas, IsWindowLevel(type));
        }
        m_dragCamera = GameObject::Create("DragCamera")->AddComponent<DragCamera>();
        m_gameUI = root->AddComponent<GameUI>();
        m_gameUI->SetLayers(std::move(layers));
        m_gameUI->SetDragCamera(m_dragCamera);
        m_manager = root->AddComponent<WindowManager>();

        GameObject* directoryObject = GameObject::Create("Directory");
        directoryObject->transform()->SetParent(root->transform(), false);
        m_directory = directoryObject->AddComponent<WindowDirectory>();
        std::vector<Window*> listed;
        // Kind None gets no window, so that a look-up for it must fail. The other kinds each get
        // an object that carries the kind's name, which shows up again in expected log texts.
        for (const auto& [name, kind] : kWindowTypesNames) {
            if (kind == WindowTypes::None)
                continue;
            GameObject* go = GameObject::Create(name);
            go->transform()->SetParent(directoryObject->transform(), false);
            auto* window = go->AddComponent<ProbeWindow>();
            window->SetWindowType(kind);
            // The one left out is still a child of the directory, so it can be found, but only by
            // the dynamic search that logs a warning.
            if (kind != kUnlisted)
                listed.push_back(window);
        }
        m_directory->SetWindows(std::move(listed));
        root->SetActive(true);
    }

    // Goes through the directory's own look-up, so it works without a game UI but gives null once
    // the directory is gone. Asking for the unlisted kind also logs its warning.
    static ProbeWindow* W(WindowTypes kind) {
        return WindowDirectory::GetWindowByType<ProbeWindow>(kind);
    }
    static bool Open(WindowTypes kind, M mode, WindowParametersPtr parameters = {}) {
        return WindowDirectory::OpenWindowByEnum(kind, mode, std::move(parameters));
    }
    // Dereferences the result at once, so it may be used only for the seven types SetUp made a
    // layer for, and only while the game UI exists.
    GameUILayer& Layer(L type) { return *m_gameUI->GetLayerByType(type); }
    bool CanvasOn(L type) { return Layer(type).Canvas()->enabled(); }
    // The window levels that take pointer input.
    std::vector<L> InputLevels() {
        std::vector<L> out;
        // WindowLevel1 to WindowLevel5 have the values 4 to 8.
        for (int i = 4; i <= 8; ++i) {
            if (Layer(static_cast<L>(i)).IsRaycasterEnabled())
                out.push_back(static_cast<L>(i));
        }
        return out;
    }
    // Bottom first, like the manager's stack. A window stacked twice appears twice.
    std::vector<Window*> Stack() const {
        std::vector<Window*> out;
        for (const WindowData& data : m_manager->WindowsData())
            out.push_back(data.GetWindow());
        return out;
    }
    bool DragLocked() const { return m_dragCamera->IsUserMoveBlocked(); }
    bool ParentedUnder(Window* window, L type) {
        return window->transform()->parent() == Layer(type).Canvas()->transform();
    }

    // Borrowed pointers: the components belong to their game objects. A test that destroys one
    // must not use its pointer, or a helper that does, afterwards.
    GameUI* m_gameUI = nullptr;
    WindowManager* m_manager = nullptr;
    WindowDirectory* m_directory = nullptr;
    DragCamera* m_dragCamera = nullptr;
};

// Three listed kinds for tests in which the kind itself hardly matters. The name of C, Crafting,
// is also part of the error text expected in ARefusedInitializeOpensNothing.
constexpr WindowTypes A = WindowTypes::SurvivalInventory;
constexpr WindowTypes B = WindowTypes::TwoInventories;
constexpr WindowTypes C = WindowTypes::Crafting;

// Walks the whole cycle: A alone, B as an overlay above it, then C in Single mode, which sends A
// to wait. Each close button undoes one step, until the screen is empty again.
TEST_F(WindowManagerTest, SingleWindowsWaitUnderEachOtherAndComeBackOnTheCloseButton) {
    auto tableA = MakeWindowParameters();
    ASSERT_TRUE(Open(A, M::Single, tableA));
    EXPECT_EQ(m_manager->ActiveLayer(), L::WindowLevel1);
    EXPECT_TRUE(W(A)->IsActive());
    EXPECT_TRUE(ParentedUnder(W(A), L::WindowLevel1));
    EXPECT_TRUE(CanvasOn(L::WindowLevel1));
    EXPECT_EQ(InputLevels(), std::vector<L>{L::WindowLevel1});
    EXPECT_FALSE(Layer(L::Gameplay).IsRaycasterEnabled());
    EXPECT_TRUE(DragLocked());

    // The overlay goes one level up, from 4 to 5, and leaves A open. Input moves to the top level,
    // so A stays visible but takes no pointer input.
    ASSERT_TRUE(Open(B, M::Overlay));
    EXPECT_EQ(m_manager->ActiveLayer(), L::WindowLevel2);
    EXPECT_EQ(InputLevels(), std::vector<L>{L::WindowLevel2});
    EXPECT_EQ(Stack(), (std::vector<Window*>{W(A), W(B)}));

    W(B)->OnCloseButton();
    EXPECT_EQ(m_manager->ActiveLayer(), L::WindowLevel1);
    EXPECT_FALSE(CanvasOn(L::WindowLevel2));
    EXPECT_EQ(InputLevels(), std::vector<L>{L::WindowLevel1});
    EXPECT_EQ(Stack(), std::vector<Window*>{W(A)});
    EXPECT_EQ(W(A)->openCalls, 1);  // nothing reopened under an overlay

    // A is closed with AddedToQueue first, which drops the level from WindowLevel1 to None, and C
    // then starts on WindowLevel1 again. A keeps its entry and still counts as opened.
    ASSERT_TRUE(Open(C, M::Single));
    EXPECT_FALSE(W(A)->IsActive());
    EXPECT_TRUE(W(A)->IsOpened());
    EXPECT_EQ(W(A)->ClosedMode(), WindowCloseModes::AddedToQueue);
    EXPECT_EQ(m_manager->ActiveLayer(), L::WindowLevel1);
    EXPECT_EQ(Stack(), (std::vector<Window*>{W(A), W(C)}));
    // The search starts at the bottom of the stack, so the waiting A is reported and not the
    // visible C.
    EXPECT_EQ(WindowManager::GetWindowTypeOpen(), A);

    // C's close lowers the level to None and removes its entry, then A is reopened from its own
    // entry. That gives A a second Open call, without sound and with the very table it was first
    // opened with.
    W(C)->OnCloseButton();
    EXPECT_FALSE(W(C)->IsOpened());
    EXPECT_TRUE(W(A)->IsActive());
    EXPECT_EQ(W(A)->openCalls, 2);
    EXPECT_FALSE(W(A)->lastPlaySound);
    EXPECT_EQ(W(A)->Parameters(), tableA);
    EXPECT_EQ(m_manager->ActiveLayer(), L::WindowLevel1);
    EXPECT_EQ(Stack(), std::vector<Window*>{W(A)});
    EXPECT_TRUE(DragLocked());

    // The last entry goes, so nothing is reopened, the HUD takes input again and the camera may
    // move.
    W(A)->OnCloseButton();
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(m_manager->ActiveLayer(), L::None);
    EXPECT_FALSE(CanvasOn(L::WindowLevel1));
    EXPECT_TRUE(Layer(L::Gameplay).IsRaycasterEnabled());
    EXPECT_FALSE(DragLocked());
    EXPECT_EQ(WindowManager::GetWindowTypeOpen(), WindowTypes::None);
}

// Only the close button brings back the window underneath. After any other reported close the
// waiting entry stays on the stack with no level in use.
TEST_F(WindowManagerTest, AWindowClosedFromCodeLeavesTheOneUnderneathQueued) {
    ASSERT_TRUE(Open(A, M::Single));
    ASSERT_TRUE(Open(C, M::Single));
    W(C)->Close(WindowCloseModes::NonUserControlled);
    EXPECT_FALSE(W(A)->IsActive());
    EXPECT_TRUE(W(A)->IsOpened());
    EXPECT_EQ(Stack(), std::vector<Window*>{W(A)});
    EXPECT_EQ(m_manager->ActiveLayer(), L::None);
    // The lock is released only when the stack is empty, and A's entry is still on it.
    EXPECT_TRUE(DragLocked());

    // Opened again, it comes back on the first level.
    ASSERT_TRUE(Open(A, M::Single));
    // A was the top entry but not active, so it was not queued once more before opening. The level
    // was None, which gives WindowLevel1.
    EXPECT_TRUE(W(A)->IsActive());
    EXPECT_EQ(m_manager->ActiveLayer(), L::WindowLevel1);
}

// The levels run from 4 to 8, so five overlays fill them. The sixth would need 9, which is
// Tooltips, and is held at 8 with an error.
TEST_F(WindowManagerTest, ASixthOverlayOverflowsOntoTheFifthLevel) {
    const WindowTypes kinds[] = {
        A, B, C, WindowTypes::DualOption, WindowTypes::EditText, WindowTypes::InfoWindow};
    LogCapture log;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Open(kinds[i], M::Overlay));
        EXPECT_EQ(m_manager->ActiveLayer(), static_cast<L>(4 + i));
        EXPECT_TRUE(ParentedUnder(W(kinds[i]), static_cast<L>(4 + i)));
    }
    // Checked before the sixth opening, to show that filling the fifth level is still within the
    // limit.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    ASSERT_TRUE(Open(kinds[5], M::Overlay));
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Window layer Tooltips overflow. Setting it to the max "
                             "available one WindowLevel5"));
    EXPECT_EQ(m_manager->ActiveLayer(), L::WindowLevel5);
    EXPECT_TRUE(ParentedUnder(W(kinds[5]), L::WindowLevel5));
    EXPECT_TRUE(ParentedUnder(W(kinds[4]), L::WindowLevel5));

    // Each overlay close lowers the level by one, however many windows share it. Two windows sit
    // on level 8, yet one close takes the level to 7.
    W(kinds[5])->OnCloseButton();
    EXPECT_EQ(m_manager->ActiveLayer(), L::WindowLevel4);
    // The fifth window stays open but its level's canvas went off with the sixth.
    EXPECT_TRUE(W(kinds[4])->IsActive());
    EXPECT_FALSE(CanvasOn(L::WindowLevel5));
    EXPECT_EQ(InputLevels(), std::vector<L>{L::WindowLevel4});
    EXPECT_EQ(Stack().size(), 5u);
}

// A waits and B shows when everything is closed. A is closed although it is inactive, because a
// queued window still counts as opened.
TEST_F(WindowManagerTest, CloseAllWindowsClosesOpenAndQueuedWindowsAndKeepsTheDragLock) {
    ASSERT_TRUE(Open(A, M::Single));
    ASSERT_TRUE(Open(B, M::Single));
    ASSERT_TRUE(W(A)->IsOpened());
    WindowManager::CloseAllWindows();
    EXPECT_FALSE(W(A)->IsOpened());
    EXPECT_FALSE(W(B)->IsOpened());
    EXPECT_EQ(W(A)->ClosedMode(), WindowCloseModes::NonUserControlled);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(m_manager->ActiveLayer(), L::None);
    // B was closed as NonUserControlled, so its close did not reopen A on the way.
    EXPECT_EQ(W(A)->openCalls, 1);
    // When B's close is reported, A's entry is still on the stack, so the camera is not freed. The
    // stack is emptied afterwards without touching the lock.
    EXPECT_TRUE(DragLocked());
}

TEST_F(WindowManagerTest, ReopeningAnOpenWindowStacksItAgain) {
    // In Single mode on top: it queues itself, takes the new table and opens again.
    auto first = MakeWindowParameters();
    auto second = MakeWindowParameters();
    ASSERT_TRUE(Open(A, M::Single, first));
    ASSERT_TRUE(Open(A, M::Single, second));
    // One window can hold two entries, each with its own table: the lower has `first`, the upper
    // `second`.
    EXPECT_EQ(Stack(), (std::vector<Window*>{W(A), W(A)}));
    EXPECT_EQ(W(A)->openCalls, 2);
    EXPECT_EQ(W(A)->Parameters(), second);
    // The close removes the lower entry, the first one found from the bottom, and reopens A from
    // the remaining one. So the stack goes from [A, A] to [A], and one more close empties it.
    W(A)->OnCloseButton();
    EXPECT_TRUE(W(A)->IsActive());
    EXPECT_EQ(Stack(), std::vector<Window*>{W(A)});
    W(A)->OnCloseButton();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(W(A)->IsOpened());

    // As an overlay: it only takes the new table.
    ASSERT_TRUE(Open(A, M::Single));
    ASSERT_TRUE(Open(B, M::Overlay, first));
    ASSERT_TRUE(Open(B, M::Overlay, second));
    EXPECT_EQ(Stack(), (std::vector<Window*>{W(A), W(B), W(B)}));
    // The second opening found B active, so it skipped Open and the step to a higher level. It
    // still pushed an entry, hence B twice on the stack with the level at WindowLevel2.
    EXPECT_EQ(W(B)->openCalls, 1);
    EXPECT_EQ(W(B)->Parameters(), second);
    EXPECT_EQ(m_manager->ActiveLayer(), L::WindowLevel2);
}

// On an empty screen the first level is used whatever the mode, so this overlay starts on
// WindowLevel1 and not one above it.
TEST_F(WindowManagerTest, AnOverlayOnAnEmptyScreenHidesTheHudUntilItCloses) {
    ASSERT_TRUE(Open(B, M::Overlay));
    EXPECT_EQ(m_manager->ActiveLayer(), L::WindowLevel1);
    EXPECT_FALSE(CanvasOn(L::Gameplay));
    W(B)->OnCloseButton();
    EXPECT_TRUE(CanvasOn(L::Gameplay));
    EXPECT_EQ(m_manager->ActiveLayer(), L::None);

    // A close reported while no level is in use.
    LogCapture log;
    // B is closed but keeps its Overlay mode, so the manager goes on to lower the level. None is
    // 0, one down gives -1, and the lower limit turns that into WindowLevel1. The game UI logs its
    // own error first, as it is handed the level None.
    m_manager->WindowClosed(*W(B), WindowCloseModes::CloseButton);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Unsupported layer: None in WindowClosed"));
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "[ERROR] Window layer -1 overflow. Setting it to the min available one WindowLevel1"));
    EXPECT_EQ(m_manager->ActiveLayer(), L::WindowLevel1);
}

// Passing false for `addToQueue` leaves the stack empty, but the manager subscribes to Closed all
// the same. Without that the level and the drag lock would outlast the window.
TEST_F(WindowManagerTest, AWindowOpenedOutsideTheStackStillReportsItsClose) {
    ASSERT_TRUE(m_manager->OpenWindow(*W(A), M::Single, MakeWindowParameters(), false, true));
    EXPECT_TRUE(W(A)->IsActive());
    EXPECT_TRUE(Stack().empty());
    W(A)->OnCloseButton();
    EXPECT_EQ(m_manager->ActiveLayer(), L::None);
    EXPECT_FALSE(DragLocked());
}

TEST_F(WindowManagerTest, ARefusedInitializeOpensNothing) {
    ASSERT_TRUE(Open(A, M::Single));
    // The table passed below is empty, so the look-up of this key fails and with it Initialize.
    W(C)->requiredKey = "Title";
    Window* window = nullptr;
    LogCapture log;
    EXPECT_FALSE(WindowDirectory::OpenWindowByEnum(C, window, M::Single, MakeWindowParameters()));
    // The out pointer names the window that was found, even though it did not open.
    EXPECT_EQ(window, W(C));
    EXPECT_FALSE(W(C)->IsOpened());
    EXPECT_EQ(W(C)->openCalls, 0);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Can't get Title of type String in window "
                             "Crafting Type: Crafting. m_parameters exist but "
                             "is empty"));
    // The former top was queued before the refusal and stays so.
    EXPECT_EQ(Stack(), std::vector<Window*>{W(A)});
    EXPECT_EQ(W(A)->ClosedMode(), WindowCloseModes::AddedToQueue);
}

TEST_F(WindowManagerTest, WithoutGameUINothingOpensOrLogs) {
    // Removes just the GameUI component. The manager and the directory stay, so each refusal below
    // comes from the check for a game UI and not from a missing singleton.
    platform::Object::DestroyImmediate(m_gameUI);
    LogCapture log;
    // Starts from a real window, so that the null expected below shows that the opener reset the
    // pointer.
    Window* window = W(A);
    EXPECT_FALSE(WindowDirectory::OpenWindowByEnum(A, window, M::Single, nullptr));
    EXPECT_EQ(window, nullptr);
    EXPECT_FALSE(WindowDirectory::OpenShop("Hud", ShopTapType::HardCoins, window));
    EXPECT_EQ(WindowDirectory::GetWindowByEnum(A), nullptr);
    // Asks the manager directly, past the directory's own check, to show that it refuses by itself
    // and pushes nothing.
    EXPECT_FALSE(m_manager->OpenWindow(*W(A), M::Single, MakeWindowParameters(), true, true));
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(log.Entries().empty());
}

// The first look-up finds the child window and warns; the second returns it without another
// warning, so the count stays at 1.
TEST_F(WindowManagerTest, AnUnlistedChildWindowIsFoundOnceWithAWarning) {
    LogCapture log;
    EXPECT_NE(W(kUnlisted), nullptr);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[WARNING] Dynamically adding window RateUsWindow to the Window "
                             "Directory. Improve performance by manually adding it to the "
                             "serialized field m_windows"));
    EXPECT_NE(W(kUnlisted), nullptr);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);

    // A kind no window has.
    Window* window = W(A);
    // The value 1 is not Server, so the opener asks for kind None, for which SetUp made no window.
    // `window` starts as A's window and must come back null.
    EXPECT_FALSE(WindowDirectory::OpenWaitingWindow(M::Overlay, static_cast<WaitingWindowTypes>(1),
                                                    "T", "M", window));
    EXPECT_EQ(window, nullptr);
    // The message gives the object names from SetUp, Directory and GameUI, next to the same words
    // in its fixed text.
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] No window of type None in the Window "
                             "Directory Directory of the GameUI GameUI."));
}

// Each case names an opener, the kind and mode it must lead to, and a check of the table the
// window received. Callbacks are not only found but called, and leave a line in `answers`, so an
// emptied or swapped function would show.
TEST_F(WindowManagerTest, TypedOpenersPackTheirArgumentsUnderTheirKeys) {
    auto transaction = std::make_shared<Transaction>("tx", std::vector<ItemAndQuantity>{}, 0.0f,
                                                     "result", TransactionResultType::None,
                                                     TransactionReasons::None, "context");
    InventoryPool pool;
    Inventory inventory;
    GameObject* source = GameObject::Create("Chest");
    GameObject* hero = GameObject::Create("Hero");
    Survivor* survivor = hero->AddComponent<Survivor>();
    std::vector<std::string> answers;

    // The readers start from a value no case expects, "<unset>" here and -1 for integers. An
    // expected empty string or 0 therefore proves that the key was really stored.
    auto text = [](Window& w, const char* key) {
        std::string value = "<unset>";
        EXPECT_TRUE(w.GetValueParameter(key, value, true)) << key;
        return value;
    };
    auto integer = [](Window& w, const char* key) {
        int value = -1;
        EXPECT_TRUE(w.GetValueParameter(key, value, true)) << key;
        return value;
    };
    auto flag = [](Window& w, const char* key) {
        bool value = false;
        EXPECT_TRUE(w.GetValueParameter(key, value, true)) << key;
        return value;
    };
    // Shared by the two transaction openers, which use the same three keys. It answers with true,
    // so each of them adds "tx:yes" to `answers`.
    auto checkTransaction = [&](Window& w) {
        std::shared_ptr<Transaction> t;
        InventoryPool* p = nullptr;
        WindowDirectory::TransactionCallback callback;
        EXPECT_TRUE(w.GetObjectParameter("Transaction", t, true));
        EXPECT_TRUE(w.GetObjectParameter("InventoryPool", p, true));
        EXPECT_TRUE(w.GetObjectParameter("Callback", callback, true));
        EXPECT_EQ(t, transaction);
        EXPECT_EQ(p, &pool);
        if (callback)
            callback(t, true);
    };
    auto answer = [&](const std::shared_ptr<Transaction>& t, bool accepted) {
        answers.push_back(t->Id() + (accepted ? ":yes" : ":no"));
    };

    struct Case {
        const char* name;
        std::function<bool(Window*&)> open;
        WindowTypes kind;
        M mode;
        std::function<void(Window&)> check;
    };
    const Case cases[] = {
        {"shop without context",
         [](Window*& w) { return WindowDirectory::OpenShop("", ShopTapType::HardCoins, w); },
         WindowTypes::Shop, M::Single,
         [&](Window& w) {
             EXPECT_EQ(text(w, "Context"), "Unknown");
             EXPECT_EQ(text(w, "Tab"), "HardCoins");
         }},
        {"shop", [](Window*& w) { return WindowDirectory::OpenShop("Hud", ShopTapType::Inbox, w); },
         WindowTypes::Shop, M::Single,
         [&](Window& w) {
             EXPECT_EQ(text(w, "Context"), "Hud");
             EXPECT_EQ(text(w, "Tab"), "Inbox");
         }},
        {"transaction confirmation",
         [&](Window*& w) {
             // The last argument asks for the shop. It is true here so that a flag passed on by
             // mistake would be seen by the check for an absent "ShowShop".
             return WindowDirectory::OpenTransactionConfirmationWindow(
                 M::Overlay, transaction, &pool, "CONFIRM_TITLE", answer, w, true);
         },
         WindowTypes::TransactionConfirmationWindow, M::Overlay,
         [&](Window& w) {
             checkTransaction(w);
             EXPECT_EQ(text(w, "Title"), "CONFIRM_TITLE");
             EXPECT_FALSE(w.HasParameter("ShowShop"));
         }},
        {"hard-coin conversion",
         [&](Window*& w) {
             return WindowDirectory::OpenHardCoinConversionWindow(M::Single, transaction, &pool,
                                                                  answer, w, true);
         },
         WindowTypes::HardCoinConversionWindow, M::Single,
         [&](Window& w) {
             checkTransaction(w);
             EXPECT_TRUE(flag(w, "ShowShop"));
         }},
        {"loot",
         [&](Window*& w) {
             // The player is null on purpose: the key must be there even so, holding a null value.
             return WindowDirectory::OpenLootWindow(M::Single, nullptr, {&inventory}, "icons/Chest",
                                                    "CHEST_MANAGEMENT_WINDOW_TITLE", "CHEST", w,
                                                    source);
         },
         WindowTypes::TwoInventories, M::Single,
         [&](Window& w) {
             std::vector<Inventory*> inventories;
             GameObject* looted = nullptr;
             EXPECT_TRUE(w.GetObjectParameter("Inventories", inventories, true));
             EXPECT_TRUE(w.GetObjectParameter("GAMEOBJECT_SOURCE", looted, true));
             EXPECT_EQ(inventories, std::vector<Inventory*>{&inventory});
             EXPECT_EQ(looted, source);
             EXPECT_EQ(text(w, "LootImage"), "icons/Chest");
             EXPECT_EQ(text(w, "LOOT_WINDOW_TITLE_KEY"), "CHEST_MANAGEMENT_WINDOW_TITLE");
             EXPECT_EQ(text(w, "ANALYTIC_OPENER_VALUE"), "CHEST");
             // The absent player is stored as a null value.
             EXPECT_TRUE(w.HasParameter("Survivor"));
             EXPECT_TRUE(w.Parameters()->Find("Survivor")->IsNull());
         }},
        {"dual option",
         [&](Window*& w) {
             return WindowDirectory::OpenDualOptionWindow(
                 M::Overlay, "TITLE", "DESCRIPTION", "WARNING",
                 [&](bool choice) { answers.push_back(choice ? "option:yes" : "option:no"); }, w);
         },
         WindowTypes::DualOption, M::Overlay,
         [&](Window& w) {
             EXPECT_EQ(text(w, "TitleText"), "TITLE");
             EXPECT_EQ(text(w, "DescriptionText"), "DESCRIPTION");
             EXPECT_EQ(text(w, "WarningText"), "WARNING");
             // Cost and short name were left at their defaults, yet both keys are in the table.
             EXPECT_EQ(integer(w, "Cost"), 0);
             EXPECT_EQ(text(w, "ShortName"), "");
             WindowDirectory::OptionCallback callback;
             EXPECT_TRUE(w.GetObjectParameter("OptionCallbackBool", callback, true));
             if (callback)
                 callback(false);
         }},
        {"chest name and colour",
         [&](Window*& w) {
             return WindowDirectory::OpenChestNameAndColorPopUp(
                 M::Overlay, "Chest 1", 3, [](bool, const std::string&, int) {}, w);
         },
         WindowTypes::EditChestNameAndColor, M::Overlay,
         [&](Window& w) {
             // The chest's name travels under the title key, not under a key of its own.
             EXPECT_EQ(text(w, "TITLE_TEXT"), "Chest 1");
             EXPECT_EQ(integer(w, "COLOR_INDEX"), 3);
             WindowDirectory::ChestNameAndColorCallback callback;
             EXPECT_TRUE(w.GetObjectParameter("OPTION_CALLBACK", callback, true));
         }},
        {"travel energy",
         [&](Window*& w) {
             return WindowDirectory::OpenEnergyTravelWindow(M::Single, nullptr, 4, w);
         },
         WindowTypes::RecoverTravelEnergy, M::Single,
         [&](Window& w) {
             EXPECT_EQ(integer(w, "TRAVEL_POINTS_TO_BUY"), 4);
             // Keys are matched letter by letter, so this one is spelled just as the opener packs
             // it. The player is null here too, which does not remove the key.
             EXPECT_TRUE(w.HasParameter("SURVIVOR_PLEYR"));
         }},
        {"death", [&](Window*& w) { return WindowDirectory::OpenDeathWindow(survivor, w); },
         WindowTypes::DeathWindow, M::Overlay,
         [&](Window& w) {
             Survivor* s = nullptr;
             // This key is in capitals, while the inventory window reads "Survivor". The two are
             // different keys for the same kind of value.
             EXPECT_TRUE(w.GetObjectParameter("SURVIVOR", s, true));
             EXPECT_EQ(s, survivor);
         }},
        {"survivor inventory",
         [&](Window*& w) {
             return WindowDirectory::OpenSurvivorInventoryWindow(M::Overlay, survivor, w);
         },
         WindowTypes::SurvivalInventory, M::Overlay,
         [&](Window& w) {
             Survivor* s = nullptr;
             EXPECT_TRUE(w.GetObjectParameter("Survivor", s, true));
             EXPECT_EQ(s, survivor);
         }},
        {"waiting",
         [](Window*& w) {
             return WindowDirectory::OpenWaitingWindow(M::Overlay, WaitingWindowTypes::Server,
                                                       "WAIT", "MSG", w);
         },
         WindowTypes::WaitingServerWindow, M::Overlay,
         [&](Window& w) {
             EXPECT_EQ(text(w, "Title"), "WAIT");
             EXPECT_EQ(text(w, "Message"), "MSG");
         }},
        {"party", [](Window*& w) { return WindowDirectory::OpenPartySystemWindow(w); },
         WindowTypes::PartySystemWindow, M::Single,
         [&](Window& w) {
             // The opener has nothing to pack, but the window must still get an empty table and
             // not a null one. A failed ASSERT here leaves only this lambda; the loop goes on.
             ASSERT_NE(w.Parameters(), nullptr);
             EXPECT_TRUE(w.Parameters()->Empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = nullptr;
        // A new capture per case, so an error counts against the case that logged it.
        LogCapture log;
        ASSERT_TRUE(c.open(window));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->WindowType(), c.kind);
        EXPECT_EQ(window->OpenMode(), c.mode);
        EXPECT_TRUE(window->IsActive());
        c.check(*window);
        EXPECT_EQ(log.Count(LogType::Error), 0u);
        // Clears the stack for the next case. Otherwise a later Single opening would first queue
        // this window, and the second shop case would reopen the same one.
        WindowManager::CloseAllWindows();
    }
    // The order is that of the cases: confirmation, conversion, dual option. The other openers
    // leave no answer.
    EXPECT_EQ(answers, (std::vector<std::string>{"tx:yes", "tx:yes", "option:no"}));

    // By kind without a table: the window gets an empty one.
    ASSERT_TRUE(Open(WindowTypes::SkillTree, M::Single, nullptr));
    ASSERT_NE(W(WindowTypes::SkillTree)->Parameters(), nullptr);
    EXPECT_TRUE(W(WindowTypes::SkillTree)->Parameters()->Empty());
}

// The overlay opens on an empty screen, so it is WindowLevel1's canvas that is lifted above the
// rest. Closing must undo both the override and the order, back to the 2 given in SetUp.
TEST_F(WindowManagerTest, TopPriorityInfoWindowDrawsAboveAllUntilItsLevelCloses) {
    Window* window = nullptr;
    ASSERT_TRUE(WindowDirectory::OpenInfoWindow(M::Overlay, "T", "M", true, window));
    platform::Canvas* canvas = Layer(L::WindowLevel1).Canvas();
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), GameUILayer::OVERRIDE_SORTING_VALUE);
    window->Close(WindowCloseModes::CloseButton);
    EXPECT_FALSE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), 2);
}

TEST_F(WindowManagerTest, OnlyThePlayersOwnClosesPlayTheCloseSound) {
    GameObject::Create("Sound")->AddComponent<SoundManager>();
    game::testing::PlayableCueSO openCue;
    game::testing::PlayableCueSO closeCue;
    std::vector<const AudioCueSO*> played;
    auto connection = SoundManager::Instance()->OnSoundPlayed.Connect(
        [&](const AudioCueSO* cue, platform::Vector3) { played.push_back(cue); });
    ProbeWindow* window = W(A);
    window->OpenWindowCue().SetAudioCueSO(&openCue);
    window->CloseWindowCue().SetAudioCueSO(&closeCue);

    // `sounds` is the window's own switch for both cues, `closeSound` whether the close cue is
    // expected after the given mode.
    struct Case {
        WindowCloseModes mode;
        bool sounds;
        bool closeSound;
    };
    // The close button and a background touch play both cues, so `played` is open, then close. The
    // two other modes play the open cue alone, and with the switch off even the close button stays
    // silent.
    const Case cases[] = {
        {WindowCloseModes::CloseButton, true, true},
        {WindowCloseModes::BackgroundTouch, true, true},
        {WindowCloseModes::NonUserControlled, true, false},
        {WindowCloseModes::AddedToQueue, true, false},
        {WindowCloseModes::CloseButton, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.mode));
        window->SetPlayOpenAndCloseSound(c.sounds);
        // Drops what the previous round and its clean-up may have played, so the comparison covers
        // one opening and one close.
        played.clear();
        ASSERT_TRUE(Open(A, M::Overlay));
        window->Close(c.mode);
        std::vector<const AudioCueSO*> expected;
        if (c.sounds)
            expected.push_back(&openCue);
        if (c.closeSound)
            expected.push_back(&closeCue);
        EXPECT_EQ(played, expected);
        // AddedToQueue merely sends the window to wait, so it is the one mode after which it still
        // counts as opened.
        EXPECT_EQ(window->IsOpened(), c.mode == WindowCloseModes::AddedToQueue);
        // Needed after the AddedToQueue case, where the window is still opened and on the stack
        // when the next round begins.
        WindowManager::CloseAllWindows();
    }
}

TEST_F(WindowManagerTest, TheCloseButtonClosesTheWindowOnlyWhileItIsOpen) {
    GameObject* buttonObject = GameObject::Create("Close");
    buttonObject->transform()->SetParent(W(B)->transform(), false);
    buttonObject->AddComponent<platform::Button>();
    auto* button = buttonObject->AddComponent<VantorButton>();
    // Set before the opening, as the button is bound only while the window is open.
    W(B)->SetCloseButton(button);
    ASSERT_TRUE(Open(A, M::Single));
    ASSERT_TRUE(Open(B, M::Single));
    // The click closes B as the player would, with CloseButton, so the waiting A is reopened.
    button->OnClickEvent.Invoke(buttonObject);
    EXPECT_EQ(W(B)->ClosedMode(), WindowCloseModes::CloseButton);
    EXPECT_TRUE(W(A)->IsActive());
    // Unbound while closed: a stray click changes nothing.
    button->OnClickEvent.Invoke(buttonObject);
    EXPECT_EQ(Stack(), std::vector<Window*>{W(A)});
    EXPECT_TRUE(W(A)->IsActive());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Has no SetUp of its own: the UI from the template has to be the one that registers the
// singletons.
class WindowTemplateTest : public platform::testkit::UiTest {};

TEST_F(WindowTemplateTest, AUIRootFromATemplateOpensItsWindowsOnItsLevels) {
    // The root is inactive in the template too and is switched on once it is complete. Canvases,
    // the window list and the close button are given as paths from the object that holds the
    // component: "Options" from the root, "Close" from the window's object.
    WriteFile("templates/UI.json", R"({ "name": "UI", "active": false,
      "components": [
        { "type": "GameUI", "m_uiLayers": [
            { "m_layerType": "Gameplay", "m_canvas": "Hud" },
            { "m_layerType": "WindowLevel1", "m_canvas": "Level1", "m_autoHide": true },
            { "m_layerType": "WindowLevel2", "m_canvas": "Level2", "m_autoHide": true } ] },
        { "type": "WindowManager" },
        { "type": "WindowDirectory", "m_windows": ["Options"] } ],
      "children": [
        { "name": "Hud", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ] },
        { "name": "Level1", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ] },
        { "name": "Level2", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ] },
        { "name": "Options",
          "components": [ { "type": "Window", "m_windowType": "OptionsWindow",
                            "m_backgroundTypes": "None", "m_closeButton": "Close",
                            "m_playOpenAndCloseSound": false } ],
          "children": [ { "name": "Close", "components": [ { "type": "Button" },
                                                          { "type": "VantorButton" } ] } ] } ] })");
    LogCapture log;
    GameObject* root = platform::Instantiate("UI");
    ASSERT_NE(root, nullptr);
    root->SetActive(true);
    // Covers both loading and waking: a wrong path or a missing component would show up here as an
    // error.
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    auto* window = WindowDirectory::GetWindowByType<Window>(WindowTypes::OptionsWindow);
    ASSERT_NE(window, nullptr);
    // The template does not mark the window as inactive; the directory switched it off when it
    // woke, because it is listed in "m_windows".
    EXPECT_FALSE(window->IsActive());
    EXPECT_EQ(window->GetBackgroundTypes(), BackgroundTypes::None);
    EXPECT_FALSE(window->PlayOpenAndCloseSound());
    EXPECT_FALSE(GameUI::Instance()->GetLayerByType(L::WindowLevel1)->Canvas()->enabled());

    Window* opened = nullptr;
    ASSERT_TRUE(WindowDirectory::OpenOptionsWindow(opened));
    EXPECT_EQ(opened, window);
    EXPECT_EQ(WindowDirectory::GetWindowTypeOpen(), WindowTypes::OptionsWindow);
    EXPECT_TRUE(GameUI::Instance()->GetLayerByType(L::WindowLevel1)->Canvas()->enabled());
    // Checked before use, since a path that did not resolve would leave the pointer null.
    ASSERT_NE(window->CloseButton(), nullptr);
    window->CloseButton()->OnClickEvent.Invoke(window->CloseButton()->gameObject());
    EXPECT_EQ(window->ClosedMode(), WindowCloseModes::CloseButton);
    // The button's click must reach the manager through the window's Closed event, or the entry
    // would still be on the stack.
    EXPECT_FALSE(WindowManager::Instance()->HasSomeWindowOpened());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Two components that react differently to being second: the manager destroys itself, while the
// directory stays on its object without being registered.
TEST_F(WindowManagerTest, ASecondManagerOrDirectoryLeavesTheFirstRegistered) {
    GameObject* other = GameObject::Create("OtherUI");
    other->AddComponent<WindowManager>();
    auto* secondDirectory = other->AddComponent<WindowDirectory>();
    EXPECT_EQ(WindowManager::Instance(), m_manager);
    EXPECT_EQ(WindowDirectory::Instance(), m_directory);
    // Destroy takes effect only when a frame has run, so the second manager is still attached
    // until here.
    Frames(1);
    EXPECT_EQ(other->GetComponent<WindowManager>(), nullptr);
    EXPECT_EQ(other->GetComponent<WindowDirectory>(), secondDirectory);

    // The directory hangs below the same root, so both singletons go at once. `m_manager` and
    // `m_directory` are not used after this.
    platform::Object::DestroyImmediate(m_manager->gameObject());
    EXPECT_EQ(WindowManager::Instance(), nullptr);
    EXPECT_EQ(WindowDirectory::Instance(), nullptr);
    EXPECT_EQ(WindowManager::GetWindowTypeOpen(), WindowTypes::None);
    // With no manager registered this must simply return; the test passes if it does.
    WindowManager::CloseAllWindows();
}

}  // namespace
}  // namespace game
