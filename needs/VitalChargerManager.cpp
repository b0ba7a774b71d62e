/*
 * Pairs survivors with stations and keeps the marks for bench work. Stations enter m_vitalChargers
 * by need; a request picks one that is not held and records the pair in m_lockedVitalChargers,
 * which reserves it until the survivor calls Lock itself. FreeVitalCharger or
 * UnregisterVitalCharger ends the pair and unlocks the station. Crafting updates, received after
 * Initialize has subscribed, mark and unmark work places, while a separate count tracks the marks
 * still waiting for a worker and must be kept in step with the list.
 */
#include "needs/VitalChargerManager.h"

#include <algorithm>
#include <cmath>

#include "city/CityData.h"
#include "city/CityGrid.h"
#include "city/CityManager.h"
#include "creatures/SurvivorNPCBrain.h"
#include "items/crafting/CraftingController.h"
#include "needs/VitalCharger.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace game {

REGISTER_COMPONENT(VitalChargerManager);

VitalChargerManager::VitalChargerManager() {
    m_highlightedVitalChargers.reserve(LIST_CAPACITY);
}

VitalChargerManager::~VitalChargerManager() = default;

// A manager found by the search is stored, so the next call returns at once; this also serves
// callers that run before the manager's Awake.
VitalChargerManager* VitalChargerManager::Instance() {
    if (VitalChargerManager* stored = s_instance.Get())
        return stored;
    for (int i = 0; i < platform::SceneManager::sceneCount(); ++i) {
        for (platform::GameObject* root :
             platform::SceneManager::GetSceneAt(i).GetRootGameObjects()) {
            if (auto* found = root->GetComponentInChildren<VitalChargerManager>()) {
                s_instance = found;
                return found;
            }
        }
    }
    platform::Debug::LogError(NO_MANAGER_LOG);
    return nullptr;
}

VitalChargerManager* VitalChargerManager::InstanceIfAny() {
    return s_instance.Get();
}

void VitalChargerManager::Awake() {
    // The first manager stored stays; a second one does not replace it.
    if (!s_instance)
        s_instance = this;
}

void VitalChargerManager::OnDestroy() {
    // Only a subscribed manager removes itself as listener, and only the stored one clears
    // s_instance, so destroying a second manager leaves the first in place.
    if (m_initialized) {
        if (CraftingController* crafting = CraftingController::Instance())
            crafting->RemoveListener(this);
    }
    m_initialized = false;
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void VitalChargerManager::Initialize() {
    if (m_initialized)
        return;
    // Without a crafting controller there are no bench tasks to follow; a
    // later call subscribes once one exists.
    if (CraftingController* crafting = CraftingController::Instance()) {
        crafting->AddListener(this);
        m_initialized = true;
    }
}

void VitalChargerManager::RegisterVitalCharger(VitalCharger* charger) {
    if (charger == nullptr)
        return;
    // The list is chosen by the station's need at this moment; a later SetVitalType does not move
    // the entry. try_emplace keeps a list that already exists.
    auto [it, made] = m_vitalChargers.try_emplace(charger->VitalType());
    if (made)
        it->second.reserve(LIST_CAPACITY);
    it->second.emplace_back(charger);
}

void VitalChargerManager::UnregisterVitalCharger(VitalCharger* charger) {
    if (charger == nullptr)
        return;
    // Listings of stations already gone leave with it.
    const auto same = [charger](const platform::Ref<VitalCharger>& ref) {
        return ref.Get() == charger || !ref;
    };
    // Every need's list is scanned, so the station is found even if its need has changed since it
    // registered.
    for (auto& [type, list] : m_vitalChargers)
        std::erase_if(list, same);

    const auto marked =
        std::find_if(m_highlightedVitalChargers.begin(), m_highlightedVitalChargers.end(),
                     [charger](const auto& ref) { return ref.Get() == charger; });
    // This has to run before the hold is released below, because IsHeld decides the count. With
    // two marks and one of them handed out the count is 1: removing the held station leaves 1,
    // removing the free one gives 0.
    if (marked != m_highlightedVitalChargers.end()) {
        // An untaken mark that goes away is no longer waiting for a worker.
        if (!IsHeld(charger))
            m_numberOfFreeHighlightedVitalChargers =
                std::max(0, m_numberOfFreeHighlightedVitalChargers - 1);
        m_highlightedVitalChargers.erase(marked);
    }
    charger->SetIsHighlighted(false);

    const auto entry =
        std::find_if(m_lockedVitalChargers.begin(), m_lockedVitalChargers.end(),
                     [charger](const LockedEntry& e) { return e.charger.Get() == charger; });
    // Only a live, active brain that is still using this very station is asked to finish; in other
    // cases the entry is simply dropped below.
    if (entry != m_lockedVitalChargers.end()) {
        SurvivorNPCBrain* survivor = entry->survivor.Get();
        if (survivor != nullptr && survivor->CurrentVitalCharger() == charger &&
            !survivor->IsPendingDestroy() && survivor->isActiveAndEnabled()) {
            // The brain ends its use the way an edited building ends it: its
            // animation stops, the need resumes and the hold is freed here.
            survivor->FinishVitalAction(false);
        }
    }
    // Whatever the brain did, nobody holds a station that is gone.
    const auto held =
        std::find_if(m_lockedVitalChargers.begin(), m_lockedVitalChargers.end(),
                     [charger](const LockedEntry& e) { return e.charger.Get() == charger; });
    // The list was searched again because FinishVitalAction can lead to an erase, which would
    // leave the earlier iterator invalid.
    if (held != m_lockedVitalChargers.end())
        m_lockedVitalChargers.erase(held);
    // Covers a station still locked after the steps above. Passing false means no refill is paid.
    if (charger->Locked())
        charger->Unlock(false);
}

VitalCharger* VitalChargerManager::GetVitalCharger(VitalStateTypes type,
                                                   SurvivorNPCBrain* survivor) {
    // The need asked for is not compared here: a survivor that holds a station gets that one back
    // for any need until it is freed.
    if (LockedEntry* entry = FindLocked(survivor)) {
        if (VitalCharger* held = entry->charger.Get())
            return held;
        // The recorded station no longer exists, so the entry is dropped, matched by its address,
        // and a new station is looked for.
        std::erase_if(m_lockedVitalChargers, [entry](const LockedEntry& e) { return &e == entry; });
    }
    const auto it = m_vitalChargers.find(type);
    if (it == m_vitalChargers.end() || it->second.empty())
        return nullptr;

    VitalCharger* best = nullptr;
    for (const platform::Ref<VitalCharger>& ref : it->second) {
        VitalCharger* candidate = ref.Get();
        if (candidate == nullptr || IsHeld(candidate))
            continue;
        // The strict comparison keeps the earliest of equals: priorities 2, 1, 1 give the second
        // station.
        if (best == nullptr || candidate->Priority() < best->Priority())
            best = candidate;
    }
    if (best != nullptr)
        RecordLocked(survivor, best);
    return best;
}

VitalCharger* VitalChargerManager::GetFreeHighlightedVitalCharger(SurvivorNPCBrain* survivor) {
    // One station per survivor: a survivor that still holds one keeps it.
    if (LockedEntry* entry = FindLocked(survivor)) {
        // An entry whose station is gone can stay, since RecordLocked overwrites it when a new
        // station is found.
        if (VitalCharger* held = entry->charger.Get())
            return held;
    }
    for (const platform::Ref<VitalCharger>& ref : m_highlightedVitalChargers) {
        VitalCharger* candidate = ref.Get();
        if (candidate == nullptr || IsHeld(candidate))
            continue;
        // The count drops when the station is handed out, not when it is locked. The mark itself
        // stays in the list until the task ends or the station leaves.
        m_numberOfFreeHighlightedVitalChargers =
            std::max(0, m_numberOfFreeHighlightedVitalChargers - 1);
        RecordLocked(survivor, candidate);
        return candidate;
    }
    return nullptr;
}

bool VitalChargerManager::IsFreeHighlightedVitalChargers() const {
    // Both are tested because turning a mark off does not lower the count: one untaken mark
    // switched off directly leaves a count of 1 with an empty list, and the answer must be false.
    return m_numberOfFreeHighlightedVitalChargers >= 1 && !m_highlightedVitalChargers.empty();
}

void VitalChargerManager::FreeVitalCharger(SurvivorNPCBrain* survivor, bool completed) {
    const auto entry =
        std::find_if(m_lockedVitalChargers.begin(), m_lockedVitalChargers.end(),
                     [survivor](const LockedEntry& e) { return e.survivor.Get() == survivor; });
    // The null test is needed besides the search, since a null argument would match an entry whose
    // survivor has been destroyed.
    if (survivor == nullptr || entry == m_lockedVitalChargers.end()) {
        platform::Debug::LogError(
            platform::Format("[ERROR] {0} tried to free a vital charger it does not hold",
                             survivor != nullptr && survivor->gameObject() != nullptr
                                 ? survivor->gameObject()->name()
                                 : std::string("null")));
        return;
    }
    // The station is taken out of the entry before the erase invalidates it, and the entry goes
    // before Unlock, so code reached through AddVital no longer sees the hold. If the survivor
    // never called Lock, Unlock finds no holder and pays nothing.
    VitalCharger* charger = entry->charger.Get();
    m_lockedVitalChargers.erase(entry);
    if (charger != nullptr)
        charger->Unlock(completed);
}

void VitalChargerManager::ToggleHighLightVitalCharger(bool on, VitalCharger* charger) {
    if (charger == nullptr)
        return;
    const auto it =
        std::find_if(m_highlightedVitalChargers.begin(), m_highlightedVitalChargers.end(),
                     [charger](const auto& ref) { return ref.Get() == charger; });
    if (on) {
        // Marking twice neither lists nor counts the station twice.
        if (it == m_highlightedVitalChargers.end()) {
            m_highlightedVitalChargers.emplace_back(charger);
            ++m_numberOfFreeHighlightedVitalChargers;
        }
        charger->SetIsHighlighted(true);
        return;
    }
    // The count is left to the caller: a station handed out as a marked one has already left it,
    // and an untaken one must be subtracted separately, as CraftingTaskUpdated does.
    charger->SetIsHighlighted(false);
    if (it != m_highlightedVitalChargers.end())
        m_highlightedVitalChargers.erase(it);
}

void VitalChargerManager::CraftingTaskUpdated(const TaskDataPtr& task) {
    if (task == nullptr || task->type != TaskTypes::CraftingBench)
        return;
    const std::string& benchId = task->GetWhoProcessTheTaskID();
    switch (task->status) {
        case TaskStatus::Progress:
            // Repeated Progress updates find the same station while it stays free, and marking it
            // again changes nothing.
            if (VitalCharger* free = GetBenchWorkStation(benchId, false))
                ToggleHighLightVitalCharger(true, free);
            break;
        case TaskStatus::Completed:
        case TaskStatus::Cancelled:
        case TaskStatus::Finished:
            // The held station is tried first. Its worker keeps the hold; only the mark goes, so
            // no one else is sent there.
            if (VitalCharger* held = GetBenchWorkStation(benchId, true)) {
                ToggleHighLightVitalCharger(false, held);
            } else if (VitalCharger* waiting = GetBenchWorkStation(benchId, false);
                       waiting != nullptr && waiting->IsHighlighted()) {
                // Nobody came to work before the task ended: the mark goes,
                // or idle survivors would walk to a bench with nothing to do.
                ToggleHighLightVitalCharger(false, waiting);
                m_numberOfFreeHighlightedVitalChargers =
                    std::max(0, m_numberOfFreeHighlightedVitalChargers - 1);
            }
            break;
        case TaskStatus::Pending:
            break;
    }
}

// Goes from the bench to its building, then through the work places for one on that building's
// nodes. CraftingTaskUpdated relies on null to mean that there is nothing to mark or unmark.
VitalCharger* VitalChargerManager::GetBenchWorkStation(const std::string& benchUniqueId,
                                                       bool inUse) const {
    const CityManager* city = CityManager::Instance();
    if (city == nullptr)
        return nullptr;
    const CityGrid& grid = city->Grid();
    const BuildingData* building = grid.GetBuildingWithBenchUID(benchUniqueId);
    if (building == nullptr)
        return nullptr;
    const auto it = m_vitalChargers.find(VitalStateTypes::NPCWork);
    if (it == m_vitalChargers.end())
        return nullptr;
    // A building's stations are the work places standing on its nodes, in
    // registration order.
    for (const platform::Ref<VitalCharger>& ref : it->second) {
        VitalCharger* charger = ref.Get();
        if (charger == nullptr)
            continue;
        const platform::Vector3 at = charger->transform()->position();
        // floor comes before the cast because a cast alone rounds towards zero: a quotient of
        // -0.25 belongs to node -1, but would become 0.
        const int x = static_cast<int>(std::floor(at.x / CityGrid::NODE_SIZE));
        const int z = static_cast<int>(std::floor(at.z / CityGrid::NODE_SIZE));
        if (grid.GetOccupant(x, z) == building && IsHeld(charger) == inUse)
            return charger;
    }
    return nullptr;
}

VitalCharger* VitalChargerManager::GetLockedVitalCharger(const SurvivorNPCBrain* survivor) const {
    const LockedEntry* entry = FindLocked(survivor);
    return entry != nullptr ? entry->charger.Get() : nullptr;
}

std::vector<VitalCharger*> VitalChargerManager::GetVitalChargers(VitalStateTypes type) const {
    std::vector<VitalCharger*> out;
    const auto it = m_vitalChargers.find(type);
    if (it == m_vitalChargers.end())
        return out;
    out.reserve(it->second.size());
    // Gone stations stay in the result as null, so callers must test each pointer.
    for (const platform::Ref<VitalCharger>& ref : it->second)
        out.push_back(ref.Get());
    return out;
}

// The pointer leads into m_lockedVitalChargers and is valid only until that vector grows or
// shrinks.
VitalChargerManager::LockedEntry* VitalChargerManager::FindLocked(
    const SurvivorNPCBrain* survivor) {
    if (survivor == nullptr)
        return nullptr;
    for (LockedEntry& entry : m_lockedVitalChargers) {
        if (entry.survivor.Get() == survivor)
            return &entry;
    }
    return nullptr;
}

const VitalChargerManager::LockedEntry* VitalChargerManager::FindLocked(
    const SurvivorNPCBrain* survivor) const {
    // The cast is harmless because the other overload changes nothing; the result is const again
    // on return.
    return const_cast<VitalChargerManager*>(this)->FindLocked(survivor);
}

void VitalChargerManager::RecordLocked(SurvivorNPCBrain* survivor, VitalCharger* charger) {
    if (survivor == nullptr)
        return;
    // Reusing the survivor's entry keeps at most one per survivor, which FindLocked and
    // FreeVitalCharger depend on as they stop at the first match.
    if (LockedEntry* entry = FindLocked(survivor)) {
        entry->charger = charger;
        return;
    }
    m_lockedVitalChargers.push_back({survivor, charger});
}

// Null can also mean that the recorded survivor no longer exists, so such an entry alone does not
// keep a station held.
SurvivorNPCBrain* VitalChargerManager::WhoHolds(const VitalCharger* charger) const {
    for (const LockedEntry& entry : m_lockedVitalChargers) {
        if (entry.charger.Get() == charger)
            return entry.survivor.Get();
    }
    return nullptr;
}

// The station must not be null; callers test it first.
bool VitalChargerManager::IsHeld(const VitalCharger* charger) const {
    // Held once handed out, before the survivor's own Lock, and while locked.
    return charger->Locked() || WhoHolds(charger) != nullptr;
}

}  // namespace game
