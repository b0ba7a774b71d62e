// What a player sees of the shipped game and where it stands, for code that
// plays it headless as a player does: the active scene, the main player, its
// survivor and HUD, the windows open, what is shown at a path, a
// description of the screen for messages, the walkable way to a point, what
// the contextual button offers, and the HUD's equipment buttons. The play
// tests' driver and `survivor run --autoplay` share it; nothing here acts.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "camera_hud/EquipmentUIButton.h"
#include "camera_hud/PlayerUI.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/definitions/ConsumableSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "ui/toasts/MessageTemplateUI.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/WorldMapConnection.h"

namespace game::play {

// --- Where the game stands ---

inline std::string ActiveScene() {
    return platform::SceneManager::GetActiveScene().name();
}
inline SurvivorPlayer* Player() {
    return SurvivorPlayer::MainLocalPlayer();
}
inline Survivor* Body() {
    return Player() != nullptr ? Player()->GetSurvivor() : nullptr;
}
inline PlayerUI* Hud() {
    return PlayerUI::Instance();
}
// The scene is active, its loading is over and the main player is back.
inline bool Arrived(std::string_view scene) {
    const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
    return ActiveScene() == scene && loading != nullptr && !loading->IsRunning() &&
           Player() != nullptr;
}
// The window of a kind when it is open on screen, else null.
template <class W = Window>
W* OpenWindow(WindowTypes type) {
    W* window = WindowDirectory::GetWindowByType<W>(type);
    return window != nullptr && window->IsActive() ? window : nullptr;
}

// --- Finding what is shown ---

// Every root object of the loaded scenes, the persistent ones included.
inline std::vector<platform::GameObject*> AllRoots() {
    std::vector<platform::GameObject*> roots;
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent())
        for (platform::GameObject* root : scene.GetRootGameObjects())
            roots.push_back(root);
    return roots;
}

namespace detail {
inline platform::GameObject* FindShownBelow(platform::Transform* at, std::string_view path) {
    if (platform::Transform* found = at->Find(path))
        if (found->gameObject()->activeInHierarchy())
            return found->gameObject();
    for (int i = 0; i < at->childCount(); ++i) {
        platform::Transform* child = at->GetChild(i);
        if (!child->gameObject()->activeInHierarchy())
            continue;
        if (platform::GameObject* found = FindShownBelow(child, path))
            return found;
    }
    return nullptr;
}
}  // namespace detail

// The first object shown (active in the hierarchy) at `path` ("Name" or
// "Parent/Child"), below any object of the loaded scenes; null if none.
inline platform::GameObject* FindShown(std::string_view path) {
    for (platform::GameObject* root : AllRoots()) {
        if (!root->activeInHierarchy())
            continue;
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        if (root->name() == head) {
            if (slash == std::string_view::npos)
                return root;
            if (platform::Transform* found = root->transform()->Find(path.substr(slash + 1)))
                if (found->gameObject()->activeInHierarchy())
                    return found->gameObject();
        }
        if (platform::GameObject* found = detail::FindShownBelow(root->transform(), path))
            return found;
    }
    return nullptr;
}

// The first object shown at `path` below `under`'s own object (a window's
// "Close" or "Cancel", however deep its panels nest it); null if none.
inline platform::GameObject* FindBelow(const platform::Component& under, std::string_view path) {
    return detail::FindShownBelow(under.transform(), path);
}

// A toast on screen shows exactly `text`.
inline bool ToastShows(std::string_view text) {
    for (platform::GameObject* root : AllRoots())
        for (const MessageTemplateUI* toast : root->GetComponentsInChildren<MessageTemplateUI>())
            if (toast->gameObject()->activeInHierarchy() && toast->Text() != nullptr &&
                toast->Text()->text() == text)
                return true;
    return false;
}

// What the screen shows, for failure messages: the active scene, the open
// windows and the texts on display (cut to `maxChars`).
inline std::string DescribeScreen(size_t maxChars = 1500) {
    std::string out = "scene '" + ActiveScene() + "'";
    std::string windows;
    std::string texts;
    for (platform::GameObject* root : AllRoots()) {
        for (const Window* window : root->GetComponentsInChildren<Window>())
            if (window->IsActive())
                windows +=
                    (windows.empty() ? "" : ", ") + std::string(ToString(window->WindowType()));
        for (const platform::Text* text : root->GetComponentsInChildren<platform::Text>())
            if (!text->text().empty() && text->enabled())
                texts += (texts.empty() ? "" : " | ") + text->gameObject()->name() + ": '" +
                         text->text() + "'";
    }
    out += "; windows open: " + (windows.empty() ? std::string("none") : windows);
    if (Body() != nullptr) {
        const platform::Vector3 at = Body()->transform()->position();
        out += "; survivor at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
               std::to_string(at.z) + ")";
    }
    out += "; texts: " + texts;
    if (out.size() > maxChars)
        out = out.substr(0, maxChars) + "...";
    return out;
}

// Where to steer for `to` from `from`: the next corner of the walkable path
// round walls and fences, as a player steers; straight at `to` without a
// navigation mesh or a path.
inline platform::Vector3 SteerPoint(const platform::Vector3& from, const platform::Vector3& to) {
    const platform::NavigationMesh* mesh = platform::NavigationMesh::Active();
    std::vector<platform::Vector3> corners;
    if (mesh == nullptr || !mesh->IsBuilt() || !mesh->FindPath(from, to, corners))
        return to;
    for (const platform::Vector3& corner : corners)
        if (std::hypot(corner.x - from.x, corner.z - from.z) > 0.4f)
            return corner;
    return to;
}

// The walkable path from the survivor ends within `within` metres of `to`.
inline bool Reachable(const platform::Vector3& to, float within) {
    const platform::NavigationMesh* mesh = platform::NavigationMesh::Active();
    std::vector<platform::Vector3> corners;
    if (Body() == nullptr || mesh == nullptr ||
        !mesh->FindPath(Body()->transform()->position(), to, corners) || corners.empty())
        return false;
    return std::hypot(corners.back().x - to.x, corners.back().z - to.z) <= within;
}

// The HUD's contextual button offers a source on an object with a T (a
// chest's LootableInventory, a key lock, a gather source, a body).
template <class T>
bool Offered() {
    const Survivor* body = Body();
    const auto* user = body != nullptr ? body->GetComponent<ContextualActionUser>() : nullptr;
    const ContextualActionSource* active =
        user != nullptr ? user->ActiveContextualActionSource() : nullptr;
    return active != nullptr && active->gameObject()->GetComponentInParent<T>() != nullptr &&
           Hud() != nullptr && Hud()->HasContextualAction();
}

// --- The survivor and its surroundings ---

inline platform::Vector3 SurvivorAt() {
    return Body()->transform()->position();
}
inline float FlatDistance(const platform::Vector3& a, const platform::Vector3& b) {
    return platform::Vector3(a.x - b.x, 0, a.z - b.z).magnitude();
}
inline PlayerDamageTarget* Health() {
    return Body() != nullptr ? Body()->GetComponent<PlayerDamageTarget>() : nullptr;
}

// How far `at` lies from the nearest of the scene's exits to the world map
// (a fight must not step through one); very far without exits.
inline float DistanceToAnExit(const platform::Vector3& at) {
    float nearest = 1.0e6f;
    if (const SceneConnectionManager* connections = SceneConnectionManager::Instance())
        for (const auto& connection : connections->Connections())
            if (const WorldMapConnection* exit = connection.Get())
                nearest = std::min(nearest, FlatDistance(exit->transform()->position(), at));
    return nearest;
}

// The nearest component of type T below the active scene's roots that
// `accept` takes; null if none.
template <class T, class Accept>
T* Nearest(Accept accept) {
    T* best = nullptr;
    float bestDistance = 0.0f;
    for (platform::GameObject* root : platform::SceneManager::GetActiveScene().GetRootGameObjects())
        for (T* found : root->GetComponentsInChildren<T>()) {
            if (!accept(found))
                continue;
            const float distance = FlatDistance(found->transform()->position(), SurvivorAt());
            if (best == nullptr || distance < bestDistance) {
                best = found;
                bestDistance = distance;
            }
        }
    return best;
}

// The HUD's equipment button whose slot holds an item `accept` takes; null
// if none.
template <class Accept>
EquipmentUIButton* EquipmentButtonHolding(Accept accept) {
    if (Hud() == nullptr)
        return nullptr;
    for (EquipmentUIButton* button :
         Hud()->gameObject()->GetComponentsInChildren<EquipmentUIButton>()) {
        const Inventory* equipment = button->GetInventory();
        const InventorySlot* slot =
            equipment != nullptr ? equipment->GetSlot(button->InventoryIndex()) : nullptr;
        if (slot != nullptr && !slot->IsEmpty() && accept(slot->InventoryItem()))
            return button;
    }
    return nullptr;
}
inline bool Heals(const InventoryItemSO* item) {
    const auto* consumable = dynamic_cast<const ConsumableSO*>(item);
    return consumable != nullptr && consumable->LifeToAdd() > 0;
}

// The bag's first stack that heals; -1 if none.
inline int HealingStackInBag() {
    const Inventory* bag = Body() != nullptr ? Body()->GetBag() : nullptr;
    for (int i = 0; bag != nullptr && i < bag->SlotCount(); ++i)
        if (!bag->GetSlot(i)->IsEmpty() && Heals(bag->GetSlot(i)->InventoryItem()))
            return i;
    return -1;
}
inline bool BagHoldsHealing() {
    return HealingStackInBag() >= 0;
}

}  // namespace game::play
