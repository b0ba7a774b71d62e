#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "camera_hud/PlayerUI.h"
#include "combat/HealthComponent.h"
#include "combat/NPCDamageTarget.h"
#include "creatures/NPCBrain.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryFeedback.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "platform/core/Event.h"
#include "platform/core/Format.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchJoystick.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "player/AutoplayAI.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "screens/InventoryLootWindow.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/VantorButton.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/FtueWindows.h"
#include "world_map/TutorialController.h"

namespace survivor {

using namespace platform;
using game::AutoplayAI;

namespace {

// Taps come no closer than this in unscaled time, so that autoplay that
// ends itself (nothing left to do) is not restarted every frame.
constexpr float TAP_INTERVAL_SECONDS = 2.0f;
constexpr float RETAP_AFTER_STOP_SECONDS = 15.0f;
// A tap after which autoplay only walked to an exit and stopped again waits
// twice as long before the next, up to this many doublings.
constexpr int MAX_IDLE_DOUBLINGS = 3;
// A window's button is tapped once it has been on screen this long, as a
// player reads it first.
constexpr float WINDOW_READ_SECONDS = 0.5f;
constexpr int TAP_POINTER_ID = 27;
constexpr int STICK_POINTER_ID = 28;
// Close enough to the point the tutorial asks for.
constexpr float REACH_MARGIN = 0.5f;

int BagQuantity(const game::Inventory* bag) {
    int total = 0;
    if (bag == nullptr)
        return 0;
    for (const auto& slot : bag->GetSlots())
        if (slot != nullptr && !slot->IsEmpty())
            total += slot->Quantity();
    return total;
}

std::string ItemName(const game::InventorySlot* slot) {
    const game::InventoryItemSO* item = slot != nullptr ? slot->InventoryItem() : nullptr;
    return item != nullptr ? std::string(game::ItemIdsName(item->Id())) : std::string("an item");
}

// What the contextual action the survivor starts on arrival does.
std::string_view ActionVerb(game::ContextualActionTypes type) {
    switch (type) {
        case game::ContextualActionTypes::Loot:
            return "loots";
        case game::ContextualActionTypes::Pickup:
            return "picks up";
        case game::ContextualActionTypes::Gather:
            return "gathers";
        default:
            return "uses";
    }
}

template <class W>
W* OpenWindow(game::WindowTypes type) {
    W* window = game::WindowDirectory::GetWindowByType<W>(type);
    return window != nullptr && window->IsActive() ? window : nullptr;
}

// On screen and not locked, as far as a player can tell: shown, not faded out
// and not locked by its canvas groups (the HUD's sections hide this way).
bool Visible(const GameObject* object) {
    return object != nullptr && object->activeInHierarchy() &&
           CanvasGroup::GroupAlpha(object) > 0.0f && CanvasGroup::GroupsAllowInteraction(object);
}

bool Tappable(const game::VantorButton* button) {
    return button != nullptr && Visible(button->gameObject());
}

// The HUD's touch button at `path`, when a finger could press it now.
TouchButton* HudButton(const game::PlayerUI& hud, std::string_view path) {
    Transform* found = hud.transform()->Find(std::string(path));
    TouchButton* touch = found != nullptr ? found->GetComponent<TouchButton>() : nullptr;
    if (touch == nullptr || !Visible(found->gameObject()) || !touch->Interactable())
        return nullptr;
    return touch;
}

// The tutorial's step that waits for the survivor to walk to a place: the
// place, or null.
GameObject* TutorialPlaceToReach(float& radius) {
    const game::TutorialController* tutorial = game::TutorialController::Instance();
    if (tutorial == nullptr)
        return nullptr;
    const int index = tutorial->CurrentStepIndex();
    const auto& steps = tutorial->Steps();
    if (index < 0 || index >= static_cast<int>(steps.size()) ||
        steps[static_cast<size_t>(index)].m_type != game::TutorialStepTypes::ReachPoint)
        return nullptr;
    radius = steps[static_cast<size_t>(index)].m_radius;
    return GameObject::Find(steps[static_cast<size_t>(index)].m_target);
}

// The tutorial waits for items the survivor has to pick up by itself.
bool TutorialWaitsForItems() {
    const game::TutorialController* tutorial = game::TutorialController::Instance();
    if (tutorial == nullptr)
        return false;
    const int index = tutorial->CurrentStepIndex();
    const auto& steps = tutorial->Steps();
    return index >= 0 && index < static_cast<int>(steps.size()) &&
           steps[static_cast<size_t>(index)].m_type == game::TutorialStepTypes::CollectItem;
}

// Before handing over, a player readies a healing item in the empty
// secondary slot, the only place autoplay heals from: the first stack in the
// bag that autoplay counts as a healing item goes there. Start items arrive
// in the bag, so without this the survivor would never heal.
void ReadyHealingItem(AutoplayAI& ai) {
    game::Survivor* survivor = ai.GetComponent<game::Survivor>();
    game::Inventory* equipment = survivor != nullptr ? survivor->GetEquipment() : nullptr;
    game::Inventory* bag = survivor != nullptr ? survivor->GetBag() : nullptr;
    if (equipment == nullptr || bag == nullptr)
        return;
    int secondary = -1;
    for (int i = 0; i < equipment->SlotCount(); ++i) {
        const game::InventorySlot* slot = equipment->GetSlot(i);
        if (slot != nullptr && slot->SlotType() == AutoplayAI::SECONDARY_SLOT) {
            if (!slot->IsEmpty())
                return;
            secondary = i;
            break;
        }
    }
    if (secondary < 0)
        return;
    for (int i = 0; i < bag->SlotCount(); ++i) {
        game::InventorySlot* slot = bag->GetSlot(i);
        const game::InventoryItemSO* item =
            slot != nullptr && !slot->IsEmpty() ? slot->InventoryItem() : nullptr;
        if (item == nullptr)
            continue;
        const auto& consumables = ai.Consumables();
        const bool heals =
            std::any_of(consumables.begin(), consumables.end(), [&](const auto& consumable) {
                return consumable.m_type == item->Id() && consumable.m_isHealingItem;
            });
        if (!heals)
            continue;
        const std::string what = Format("{0} x{1}", item->name(), slot->Quantity());
        if (equipment->AddItemAndRemoveFromPreviousInventory(secondary, *slot))
            Debug::Log("Autoplay: readies " + what + " in the secondary slot");
        return;
    }
}

}  // namespace

struct AutoplayDriver::Watch {
    AutoplaySummary summary;
    Ref<game::SurvivorPlayer> player;
    Ref<AutoplayAI> autoplay;
    // Compared with the survivor's bag of each frame, never read: only the
    // bag itself, while it raises its change, is read through `watched`.
    const game::Inventory* bag = nullptr;
    Ref<game::SaveGameManager> saveManager;
    Ref<TouchButton> pressed;  // the HUD button held since the last frame
    Ref<TouchJoystick> stick;  // the movement stick, while the thumb is on it
    Ref<game::Window> shownWindow;
    Ref<GameObject> tutorialPlace;  // where the tutorial sent the survivor
    float tutorialRadius = 0.0f;
    int bagQuantity = 0;
    float nextTap = 0.0f;
    bool busySinceTap = false;  // autoplay did more than leave since the last tap
    int idleStops = 0;          // stops in a row with nothing done before them
    float windowShownAt = 0.0f;
    bool tookAll = false;  // take all was tapped in the loot window shown
    ScopedConnection experience;
    ScopedConnection state;
    ScopedConnection heal;
    ScopedConnection bagChanged;
    ScopedConnection saved;
    ScopedConnection message;
    ScopedConnection error;

    void Follow();
    bool AnswerWindow();
    bool TapAutoButton();
    void PlayTutorialByHand();
    bool HoldStick(const Vector3& towards);
    void LiftStick();
    void Tap(game::VantorButton& button, std::string_view what);
    void Act();
    void OnState(AutoplayAI::State state);
    // The contextual action the survivor starts at `source` (null: unknown).
    void LogAction(const game::ContextualActionSource* source);
};

void AutoplayDriver::Watch::LogAction(const game::ContextualActionSource* source) {
    if (source != nullptr && source->Type() == game::ContextualActionTypes::Loot)
        ++summary.loots;
    Debug::Log(Format("Autoplay: {0} {1}", source != nullptr ? ActionVerb(source->Type()) : "uses",
                      source != nullptr ? source->gameObject()->name() : "it"));
}

void AutoplayDriver::Watch::Follow() {
    game::SurvivorPlayer* current = game::SurvivorPlayer::MainLocalPlayer();
    if (current != player.Get()) {
        player = current;
        experience = {};
        if (current != nullptr)
            experience =
                current->ExperienceGained.Connect([this](float amount, std::string_view context) {
                    summary.experienceGained += amount;
                    if (context == game::NPCDamageTarget::KILLED_ENEMY) {
                        ++summary.kills;
                        Debug::Log(Format("Autoplay: kills an enemy (+{0:F0} XP)", amount));
                    } else {
                        Debug::Log(Format("Autoplay: gains {0:F0} XP ({1})", amount, context));
                    }
                });
    }
    game::Survivor* survivor = current != nullptr ? current->GetSurvivor() : nullptr;
    AutoplayAI* ai = survivor != nullptr ? survivor->GetComponent<AutoplayAI>() : nullptr;
    if (ai != autoplay.Get()) {
        autoplay = ai;
        state = {};
        heal = {};
        if (ai != nullptr) {
            state = ai->StateChanged.Connect([this](AutoplayAI::State s) { OnState(s); });
            heal = ai->HealUsed.Connect([](game::ItemIds item) {
                Debug::Log(Format("Autoplay: heals with {0}", game::ItemIdsName(item)));
            });
        }
    }
    game::SurvivorInventoryUser* user = survivor != nullptr ? survivor->UserInventory() : nullptr;
    game::Inventory* currentBag = user != nullptr ? user->Bag() : nullptr;
    if (currentBag != bag) {
        bag = currentBag;
        bagQuantity = BagQuantity(currentBag);
        bagChanged = {};
        if (currentBag != nullptr)
            bagChanged = currentBag->InventoryChanged.Connect(
                [this, watched = currentBag](game::InventoryChangedReasons reason,
                                             game::InventorySlot* slot) {
                    const int quantity = BagQuantity(watched);
                    if (reason == game::InventoryChangedReasons::ItemAdded &&
                        quantity > bagQuantity) {
                        summary.itemsGained += quantity - bagQuantity;
                        Debug::Log(Format("Autoplay: gets {0} x{1}", ItemName(slot),
                                          quantity - bagQuantity));
                    }
                    bagQuantity = quantity;
                });
    }
    game::SaveGameManager* manager = game::SaveGameManager::Instance();
    if (manager != saveManager.Get()) {
        saveManager = manager;
        saved = {};
        if (manager != nullptr)
            saved = manager->GameSaved().Connect([this](bool stored) {
                if (stored)
                    ++summary.saves;
            });
    }
}

void AutoplayDriver::Watch::OnState(AutoplayAI::State s) {
    const AutoplayAI* ai = autoplay.Get();
    if (ai == nullptr)
        return;
    if (s == AutoplayAI::State::Gather || s == AutoplayAI::State::Fight ||
        s == AutoplayAI::State::Reload)
        busySinceTap = true;
    switch (s) {
        case AutoplayAI::State::Move: {
            const auto& node = ai->CurrentNode();
            if (!node)
                return;
            if (node->m_type != game::AutoplayNodeType::Exit)
                busySinceTap = true;
            const Transform* target = node->m_transform.Get();
            const Vector3 at = target != nullptr ? target->position() : Vector3();
            Debug::Log(Format("Autoplay: walks to {0} at ({1:F1}, {2:F1}), {3:F1} m",
                              node->m_type == game::AutoplayNodeType::Exit
                                  ? std::string("a level exit")
                                  : node->m_typeStr,
                              at.x, at.z, node->m_heuristic));
            return;
        }
        case AutoplayAI::State::Gather: {
            const game::Survivor* survivor = ai->GetComponent<game::Survivor>();
            const auto* user = survivor != nullptr
                                   ? survivor->GetComponent<game::ContextualActionUser>()
                                   : nullptr;
            const game::ContextualActionSource* source =
                user != nullptr ? user->ActiveContextualActionSource() : nullptr;
            LogAction(source);
            return;
        }
        case AutoplayAI::State::Fight: {
            const game::NPCBrain* target = ai->CombatTarget();
            Debug::Log(target != nullptr ? "Autoplay: fights " + target->gameObject()->name()
                                         : std::string("Autoplay: fights"));
            return;
        }
        case AutoplayAI::State::Reload:
            Debug::Log("Autoplay: reloads");
            return;
        case AutoplayAI::State::Leave:
            Debug::Log("Autoplay: leaves for a level exit");
            return;
        case AutoplayAI::State::None: {
            const auto* health = ai->GetComponent<game::HealthComponent>();
            Debug::Log(health != nullptr && health->IsDead() ? "Autoplay: dies"
                                                             : "Autoplay: stops");
            // It stopped with nothing left to do: the level gets time to
            // change (creatures come, things respawn) before the next tap,
            // and more time each round in which it found nothing.
            idleStops = busySinceTap ? 0 : std::min(idleStops + 1, MAX_IDLE_DOUBLINGS);
            nextTap =
                std::max(nextTap, Time::unscaledTime() + RETAP_AFTER_STOP_SECONDS *
                                                             static_cast<float>(1 << idleStops));
            return;
        }
        default:
            return;
    }
}

void AutoplayDriver::Watch::Tap(game::VantorButton& button, std::string_view what) {
    Debug::Log(Format("Autoplay: taps {0}", what));
    EventSystem::Click(button.gameObject());
}

// The windows that stand between the survivor and the level, answered as a
// player answers them: the tutorial's control choice (the simple scheme),
// its explanation and closing windows, and a loot window (everything taken).
bool AutoplayDriver::Watch::AnswerWindow() {
    auto* choice =
        OpenWindow<game::FtueSelectControlsWindow>(game::WindowTypes::FtueSelectControls);
    auto* controls =
        OpenWindow<game::FtueDisplayControlsWindow>(game::WindowTypes::FtueDisplayControls);
    auto* last = OpenWindow<game::FtueFinalWindow>(game::WindowTypes::FtueFinalWindow);
    auto* loot = OpenWindow<game::InventoryLootWindow>(game::WindowTypes::TwoInventories);
    game::Window* open = choice != nullptr     ? static_cast<game::Window*>(choice)
                         : controls != nullptr ? static_cast<game::Window*>(controls)
                         : last != nullptr     ? static_cast<game::Window*>(last)
                                               : static_cast<game::Window*>(loot);
    if (open != shownWindow.Get()) {
        shownWindow = open;
        windowShownAt = Time::unscaledTime();
        tookAll = false;
    }
    if (open == nullptr)
        return false;
    game::VantorButton* button = nullptr;
    std::string_view what;
    if (open == choice) {
        button = choice->SimpleButton();
        what = "the simple controls";
    } else if (open == controls) {
        button = controls->CloseButton();
        what = "the close button of the controls window";
    } else if (open == last) {
        button = last->CloseButton();
        what = "the continue button of the tutorial's last window";
    } else if (!tookAll && Tappable(loot->TakeAllButton())) {
        button = loot->TakeAllButton();
        what = "take all";
    } else {
        button = loot->CloseButton();
        what = "the close button of the loot window";
    }
    if (Time::unscaledTime() - windowShownAt < WINDOW_READ_SECONDS || !Tappable(button))
        return true;
    LiftStick();
    windowShownAt = Time::unscaledTime();
    tookAll = tookAll || (open == loot && button == loot->TakeAllButton());
    Tap(*button, what);
    return true;
}

bool AutoplayDriver::Watch::TapAutoButton() {
    game::PlayerUI* hud = game::PlayerUI::Instance();
    if (hud == nullptr || !hud->HasMainPlayer() || !hud->gameObject()->activeInHierarchy())
        return false;
    GameObject* button = hud->AutoButton();
    TouchButton* touch = button != nullptr ? button->GetComponent<TouchButton>() : nullptr;
    if (touch == nullptr || !Visible(button) || !touch->Interactable())
        return false;
    // The player sees whether autoplay runs by the button's highlight.
    const Image* highlight = hud->AutoHighlight();
    if (highlight != nullptr && highlight->enabled() &&
        highlight->gameObject()->activeInHierarchy())
        return true;
    if (Time::unscaledTime() < nextTap)
        return true;
    if (AutoplayAI* ai = autoplay.Get())
        ReadyHealingItem(*ai);
    LiftStick();
    touch->Press(TAP_POINTER_ID);
    pressed = touch;
    nextTap = Time::unscaledTime() + TAP_INTERVAL_SECONDS;
    busySinceTap = false;
    ++summary.autoButtonTaps;
    Debug::Log("Autoplay: taps the auto button");
    return true;
}

// Before the tutorial hands over the auto button, the survivor is played by
// hand where the tutorial asks for it: the stick toward the place it names,
// the contextual button where it waits for items.
void AutoplayDriver::Watch::PlayTutorialByHand() {
    game::PlayerUI* hud = game::PlayerUI::Instance();
    const game::SurvivorPlayer* current = player.Get();
    const game::Survivor* survivor = current != nullptr ? current->GetSurvivor() : nullptr;
    if (hud == nullptr || survivor == nullptr) {
        LiftStick();
        return;
    }
    // The place the tutorial named last: what it waits for lies there.
    float radius = 0.0f;
    if (GameObject* place = TutorialPlaceToReach(radius)) {
        tutorialPlace = place;
        tutorialRadius = std::max(radius - REACH_MARGIN, REACH_MARGIN);
    } else if (!TutorialWaitsForItems()) {
        tutorialPlace.Reset();
    } else if (!hud->HasContextualAction()) {
        // Nothing offered yet: on to the place itself.
        tutorialRadius = REACH_MARGIN;
    }
    // Right after a press the survivor is busy with what it started.
    if (const GameObject* place = tutorialPlace.Get();
        place != nullptr && Time::unscaledTime() >= nextTap &&
        !(TutorialWaitsForItems() && hud->HasContextualAction())) {
        const Vector3 from = survivor->transform()->position();
        const Vector3 to = place->transform()->position();
        const Vector3 d(to.x - from.x, 0.0f, to.z - from.z);
        if (d.magnitude() > tutorialRadius) {
            const bool held = static_cast<bool>(stick);
            if (HoldStick(d) && !held)
                Debug::Log("Autoplay: walks to " + place->name());
            return;
        }
    }
    LiftStick();
    if (!TutorialWaitsForItems() || !hud->HasContextualAction() || Time::unscaledTime() < nextTap)
        return;
    if (TouchButton* contextual = HudButton(*hud, "ContextualActions/Contextual Button")) {
        const auto* user = survivor->GetComponent<game::ContextualActionUser>();
        LogAction(user != nullptr ? user->ActiveContextualActionSource() : nullptr);
        contextual->Press(TAP_POINTER_ID);
        pressed = contextual;
        nextTap = Time::unscaledTime() + TAP_INTERVAL_SECONDS;
    }
}

// The stick is read in the camera's frame, as the player sees the screen.
bool AutoplayDriver::Watch::HoldStick(const Vector3& towards) {
    game::PlayerUI* hud = game::PlayerUI::Instance();
    GameObject* object = hud != nullptr ? hud->MovementJoystick() : nullptr;
    TouchJoystick* joystick = object != nullptr ? object->GetComponent<TouchJoystick>() : nullptr;
    if (joystick == nullptr || !Visible(object)) {
        LiftStick();
        return false;
    }
    const Vector3 direction = towards.normalized();
    Vector2 value(direction.x, direction.z);
    if (const Camera* camera = Camera::main()) {
        const Transform* view = camera->transform();
        const Vector3 right = Vector3(view->right().x, 0.0f, view->right().z).normalized();
        const Vector3 ahead = Vector3(view->forward().x, 0.0f, view->forward().z).normalized();
        value = Vector2(Vector3::Dot(direction, right), Vector3::Dot(direction, ahead));
    }
    joystick->Touch(STICK_POINTER_ID, value);
    stick = joystick;
    return true;
}

void AutoplayDriver::Watch::LiftStick() {
    if (TouchJoystick* joystick = stick.Get())
        joystick->Release();
    stick.Reset();
}

void AutoplayDriver::Watch::Act() {
    // A tap lasts one frame: pressed in one, released in the next.
    if (TouchButton* held = pressed.Get()) {
        held->Release();
        pressed.Reset();
        return;
    }
    if (AnswerWindow())
        return;
    if (!MissionLevelLive()) {
        LiftStick();
        return;
    }
    if (TapAutoButton())
        return;
    PlayTutorialByHand();
}

AutoplayDriver::AutoplayDriver() : m_watch(std::make_unique<Watch>()) {
    Watch& w = *m_watch;
    // The HUD's toasts: what a player reads on screen.
    // Their keys are read in the player's language, as the HUD shows them.
    w.message = game::InventoryFeedback::MessageShown.Connect([](std::string_view key, bool) {
        Debug::Log("HUD: " + game::VantorLocalization::Get(std::string(key)));
    });
    w.error = game::InventoryFeedback::ErrorShown.Connect(
        [](std::string_view text, bool, bool autoLocalize) {
            Debug::Log("HUD: " + (autoLocalize ? game::VantorLocalization::Get(std::string(text))
                                               : std::string(text)));
        });
}

AutoplayDriver::~AutoplayDriver() = default;

bool AutoplayDriver::MissionLevelLive() {
    const game::LevelInitBootstrap* level = game::LevelInitBootstrap::Active();
    if (level == nullptr || !level->HasFinished() || level->MissionConfig() == nullptr)
        return false;
    // The loading screen still covers the level until its loading ends.
    if (const game::LoadingInitBootstrap* loading = game::LoadingInitBootstrap::Instance();
        loading != nullptr && loading->IsRunning())
        return false;
    const std::string& scene = SceneManager::GetActiveScene().name();
    return scene != "City" && scene != "World Map";
}

void AutoplayDriver::AfterFrame() {
    Watch& w = *m_watch;
    w.Follow();
    if (MissionLevelLive())
        w.summary.secondsPlayed += Time::deltaTime();
    w.Act();
}

const AutoplaySummary& AutoplayDriver::Summary() const {
    return m_watch->summary;
}

void AutoplayDriver::LogSummary(const std::string& savePath) {
    AutoplaySummary& s = m_watch->summary;
    if (const game::SurvivorPlayer* player = m_watch->player.Get()) {
        s.level = player->Level();
        s.experience = player->Experience();
    }
    Debug::Log(
        Format("Autoplay summary: {0:F1} s played in mission levels, {1} kills, {2} items "
               "gained, {3} loots, {4:F0} XP gained (total {5:F0}), level {6}, {7} saves, save: "
               "{8}",
               s.secondsPlayed, s.kills, s.itemsGained, s.loots, s.experienceGained, s.experience,
               s.level, s.saves, savePath.empty() ? std::string("none") : savePath));
}

}  // namespace survivor
