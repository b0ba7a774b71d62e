#include "app/Autoplay.h"

#include <string_view>

#include "camera_hud/PlayerUI.h"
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
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "player/AutoplayAI.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"

namespace survivor {

using namespace platform;
using game::AutoplayAI;

namespace {

// Taps come no closer than this in unscaled time, so that autoplay that
// ends itself (nothing left to do) is not restarted every frame.
constexpr float TAP_INTERVAL_SECONDS = 2.0f;
constexpr int TAP_POINTER_ID = 27;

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

}  // namespace

struct AutoplayDriver::Watch {
    AutoplaySummary summary;
    Ref<game::SurvivorPlayer> player;
    Ref<AutoplayAI> autoplay;
    // Compared with the survivor's bag of each frame, never read: only the
    // bag itself, while it raises its change, is read through `watched`.
    const game::Inventory* bag = nullptr;
    Ref<game::SaveGameManager> saveManager;
    Ref<TouchButton> pressed;  // the auto button held since the last frame
    int bagQuantity = 0;
    float nextTap = 0.0f;
    ScopedConnection experience;
    ScopedConnection state;
    ScopedConnection heal;
    ScopedConnection bagChanged;
    ScopedConnection saved;
    ScopedConnection message;
    ScopedConnection error;

    void Follow();
    void Tap();
    void OnState(AutoplayAI::State state);
};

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
    switch (s) {
        case AutoplayAI::State::Move: {
            const auto& node = ai->CurrentNode();
            if (!node)
                return;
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
            Debug::Log(Format("Autoplay: {0} {1}",
                              source != nullptr ? ActionVerb(source->Type()) : "uses",
                              source != nullptr ? source->gameObject()->name() : "it"));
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
        case AutoplayAI::State::None:
            Debug::Log("Autoplay: stops");
            return;
        default:
            return;
    }
}

void AutoplayDriver::Watch::Tap() {
    if (TouchButton* held = pressed.Get()) {
        held->Release();
        pressed.Reset();
        return;
    }
    if (!MissionLevelLive() || Time::unscaledTime() < nextTap)
        return;
    game::PlayerUI* hud = game::PlayerUI::Instance();
    if (hud == nullptr || !hud->HasMainPlayer() || !hud->gameObject()->activeInHierarchy())
        return;
    // The player sees whether autoplay runs by the button's highlight.
    const Image* highlight = hud->AutoHighlight();
    if (highlight != nullptr && highlight->enabled() &&
        highlight->gameObject()->activeInHierarchy())
        return;
    GameObject* button = hud->AutoButton();
    TouchButton* touch = button != nullptr ? button->GetComponent<TouchButton>() : nullptr;
    if (touch == nullptr || !button->activeInHierarchy() || !touch->Interactable())
        return;
    touch->Press(TAP_POINTER_ID);
    pressed = touch;
    nextTap = Time::unscaledTime() + TAP_INTERVAL_SECONDS;
    ++summary.autoButtonTaps;
    Debug::Log("Autoplay: taps the auto button");
}

AutoplayDriver::AutoplayDriver() : m_watch(std::make_unique<Watch>()) {
    Watch& w = *m_watch;
    // The HUD's toasts: what a player reads on screen.
    w.message = game::InventoryFeedback::MessageShown.Connect(
        [](std::string_view text, bool) { Debug::Log("HUD: " + std::string(text)); });
    w.error = game::InventoryFeedback::ErrorShown.Connect(
        [](std::string_view text, bool, bool) { Debug::Log("HUD: " + std::string(text)); });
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
    return scene != "City" && scene != "World Map" && scene != "FTUE Level";
}

void AutoplayDriver::AfterFrame() {
    Watch& w = *m_watch;
    w.Follow();
    if (MissionLevelLive())
        w.summary.secondsPlayed += Time::deltaTime();
    w.Tap();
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
               "gained, {3:F0} XP gained (total {4:F0}), level {5}, {6} saves, save: {7}",
               s.secondsPlayed, s.kills, s.itemsGained, s.experienceGained, s.experience, s.level,
               s.saves, savePath.empty() ? std::string("none") : savePath));
}

}  // namespace survivor
