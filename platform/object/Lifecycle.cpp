#include "platform/object/Lifecycle.h"

#include <algorithm>
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/SceneRoots.h"

namespace platform {
namespace {

struct PendingDestroy {
    Ref<Object> object;
    double due;
};

struct State {
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned;
    // Components that may get lifecycle calls, in the order they were added.
    std::vector<Component*> behaviours;
    // Per behaviour: the phases it turned out not to override (its base
    // method ran) and whether it is running (started and enabled). The loops
    // read these bytes and touch only the components they call.
    std::vector<uint8_t> flags;
    std::unordered_map<const Component*, size_t> behaviourIndex;
    // Per phase (Update, LateUpdate, FixedUpdate): the running behaviours
    // not yet found idle in it (and, for Update, not sleeping), as ascending
    // indices into `behaviours`. A phase's loop visits only these: most
    // components override one phase or none, and a crowd keeps many
    // components switched off until they are needed (its sequences and
    // actions), which the loops would otherwise pass over three times a
    // frame. An entry that stops running stays until its loop next comes by.
    std::vector<uint32_t> runLists[3];
    // Behaviours that started running (or woke) since their list was last
    // merged, in no order; each loop merges them first. One that joins while
    // its phase's loop is under way is called by that loop when the loop has
    // not passed its place yet, as if it had been in the list.
    std::vector<uint32_t> joining[3];
    // The loops under way, per phase (nested ones too): the behaviours that
    // joined since each began, as a min-heap of indices.
    std::vector<std::vector<uint32_t>*> joinedDuringLoop[3];
    // Per component type: the phases it turned out not to override. Every
    // component of a type dispatches to the same methods, so a later one of
    // a known type joins only the run lists of the phases it has.
    std::unordered_map<std::type_index, uint8_t> idleByType;
    // Loops of each phase under way: a nested one leaves the list as it is.
    int iterating[3] = {};
    size_t deadBehaviours = 0;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<PendingDestroy> pendingDestroys;
    int updating = 0;
};

// Never destroyed: objects still alive at exit are left to the process, not
// torn down in an order no static can rely on.
State& S() {
    static State* s = new State();
    return *s;
}

constexpr uint8_t kNotRunning = 0x80;
// Left out of the Update loop by its own wish until it wakes (the other
// phases and the lifecycle calls go on).
constexpr uint8_t kSleepingUpdate = 0x40;
// The three phases' idle bits (Component's kIdle*, checked where they can
// be read), and a destroyed behaviour's flags: not running, and idle in every
// phase, so that each run list drops it when its loop next comes by.
constexpr uint8_t kIdleUpdate = 1;
constexpr uint8_t kIdleLateUpdate = 2;
constexpr uint8_t kIdleFixedUpdate = 4;
constexpr uint8_t kDead = kNotRunning | kIdleUpdate | kIdleLateUpdate | kIdleFixedUpdate;
// In a phase's run list, or joining it: the phase's idle bit, moved up.
constexpr int kListedShift = 3;
constexpr uint8_t ListedBit(uint8_t phase) {
    return static_cast<uint8_t>(phase << kListedShift);
}
// A run list lets go of the components it passed over once they are more
// than this many and a sixteenth of it.
constexpr size_t kSkippedBeforeErasing = 16;
// How many components the loops fetch ahead of the one they call.
constexpr int kFetchAhead = 4;
// Renumbering the behaviours rewrites every one's index: it waits until the
// dead are this many, or an eighth of all.
constexpr size_t kDeadBeforeCompacting = 256;

constexpr uint8_t kPhaseOfRunList[3] = {kIdleUpdate, kIdleLateUpdate, kIdleFixedUpdate};

int RunListOf(uint8_t phase) {
    return phase == kIdleUpdate ? 0 : phase == kIdleLateUpdate ? 1 : 2;
}

// What keeps a behaviour out of a phase's loop.
uint8_t SkipMask(uint8_t phase) {
    return static_cast<uint8_t>(phase | kNotRunning |
                                (phase == kIdleUpdate ? kSleepingUpdate : uint8_t{0}));
}

// A behaviour that may now be called in a phase it is not listed in joins
// that phase's list.
void Enlist(uint32_t index) {
    auto& s = S();
    uint8_t& flags = s.flags[index];
    for (int which = 0; which < 3; ++which) {
        const uint8_t phase = kPhaseOfRunList[which];
        if ((flags & SkipMask(phase)) != 0 || (flags & ListedBit(phase)) != 0)
            continue;
        flags |= ListedBit(phase);
        s.joining[which].push_back(index);
        for (std::vector<uint32_t>* heap : s.joinedDuringLoop[which]) {
            heap->push_back(index);
            std::push_heap(heap->begin(), heap->end(), std::greater<>());
        }
    }
}

// Keeps a behaviour's running bit in step with its started and enabled state.
void RefreshRunning(const Component* c, bool running) {
    auto& s = S();
    auto it = s.behaviourIndex.find(c);
    if (it == s.behaviourIndex.end())
        return;
    uint8_t& flags = s.flags[it->second];
    flags = running ? static_cast<uint8_t>(flags & ~kNotRunning)
                    : static_cast<uint8_t>(flags | kNotRunning);
    if (running)
        Enlist(static_cast<uint32_t>(it->second));
}

// Brings the joining behaviours into their place in a phase's list.
void MergeJoining(int which) {
    auto& s = S();
    std::vector<uint32_t>& joining = s.joining[which];
    if (joining.empty())
        return;
    const uint8_t listed = ListedBit(kPhaseOfRunList[which]);
    std::vector<uint32_t>& list = s.runLists[which];
    const auto middle = static_cast<std::ptrdiff_t>(list.size());
    for (const uint32_t index : joining) {
        // A behaviour destroyed since it joined lost its listed bit.
        if ((s.flags[index] & listed) != 0)
            list.push_back(index);
    }
    joining.clear();
    std::sort(list.begin() + middle, list.end());
    std::inplace_merge(list.begin(), list.begin() + middle, list.end());
}

void CompactBehaviours(bool force) {
    auto& s = S();
    if (s.updating > 0 || s.deadBehaviours == 0)
        return;
    if (!force && s.deadBehaviours < kDeadBeforeCompacting &&
        s.deadBehaviours * 8 < s.behaviours.size())
        return;
    constexpr uint32_t kGone = ~uint32_t{0};
    std::vector<uint32_t> renumbered(s.behaviours.size(), kGone);
    size_t w = 0;
    for (size_t r = 0; r < s.behaviours.size(); ++r) {
        Component* c = s.behaviours[r];
        if (c == nullptr)
            continue;
        renumbered[r] = static_cast<uint32_t>(w);
        s.behaviours[w] = c;
        s.flags[w] = s.flags[r];
        s.behaviourIndex[c] = w;
        ++w;
    }
    s.behaviours.resize(w);
    s.flags.resize(w);
    auto renumber = [&](std::vector<uint32_t>& list) {
        size_t kept = 0;
        for (const uint32_t index : list) {
            if (renumbered[index] != kGone)
                list[kept++] = renumbered[index];
        }
        list.resize(kept);
    };
    for (std::vector<uint32_t>& list : s.runLists)
        renumber(list);
    for (std::vector<uint32_t>& list : s.joining)
        renumber(list);
    s.deadBehaviours = 0;
}

void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children())
        CollectTree(child->gameObject(), out);
}

}  // namespace

void Lifecycle::EnableCall(Component* c) {
    c->m_enabledCalled = true;
    RefreshRunning(c, c->m_started);
    c->OnEnable();
    if (!c->m_started && !c->m_startQueued) {
        c->m_startQueued = true;
        S().pendingStarts.emplace_back(c);
    }
}

void Lifecycle::DisableCall(Component* c) {
    c->m_enabledCalled = false;
    RefreshRunning(c, false);
    RoutineScheduler::StopAll(c);
    c->OnDisable();
}

void Lifecycle::SetUpdateSleeping(Component* c, bool sleeping) {
    if (c->m_updateSleeping == sleeping)
        return;
    c->m_updateSleeping = sleeping;
    auto& s = S();
    auto it = s.behaviourIndex.find(c);
    if (it == s.behaviourIndex.end())
        return;
    uint8_t& flags = s.flags[it->second];
    flags = sleeping ? static_cast<uint8_t>(flags | kSleepingUpdate)
                     : static_cast<uint8_t>(flags & ~kSleepingUpdate);
    if (!sleeping)
        Enlist(static_cast<uint32_t>(it->second));
}

template <class Fn>
void Lifecycle::ForEachRunning(uint8_t phase, Fn&& fn) {
    static_assert(kIdleUpdate == Component::kIdleUpdate &&
                  kIdleLateUpdate == Component::kIdleLateUpdate &&
                  kIdleFixedUpdate == Component::kIdleFixedUpdate);
    auto& s = S();
    const int which = RunListOf(phase);
    std::vector<uint32_t>& list = s.runLists[which];
    // Only the outermost loop changes the list: a nested one leaves it as
    // it is for the loop it runs inside.
    const bool nested = s.iterating[which] > 0;
    if (!nested)
        MergeJoining(which);
    ++s.updating;
    ++s.iterating[which];
    // A nested loop also calls what joined during the loop it runs inside.
    std::vector<uint32_t> joinedHere;
    if (nested) {
        joinedHere = s.joining[which];
        std::make_heap(joinedHere.begin(), joinedHere.end(), std::greater<>());
    }
    s.joinedDuringLoop[which].push_back(&joinedHere);
    const size_t count = list.size();
    // Behaviours added from here on wait for the next loop.
    const uint32_t firstAdded = static_cast<uint32_t>(s.behaviours.size());
    const uint8_t skip = SkipMask(phase);
    // The components called lie all over the heap and each call begins by
    // reading one: the next few are fetched ahead, so that their reads
    // overlap the calls before them instead of waiting one after another.
    size_t ahead = 0;
    auto fetchAhead = [&] {
        while (ahead < count && (s.flags[list[ahead]] & skip) != 0)
            ++ahead;
        if (ahead < count) {
            const char* object = reinterpret_cast<const char*>(s.behaviours[list[ahead++]]);
            __builtin_prefetch(object);
            __builtin_prefetch(object + 64);
        }
    };
    for (int k = 0; k < kFetchAhead; ++k)
        fetchAhead();
    size_t skipped = 0;
    auto call = [&](uint32_t index) {
        Component* c = s.behaviours[index];
        fn(c);
        // Indices hold while a loop runs; a call may have destroyed c.
        if (s.behaviours[index] == c && (c->m_idlePhases & phase) != 0) {
            s.flags[index] |= phase;
            s.idleByType[std::type_index(typeid(*c))] |= phase;
        }
    };
    // The behaviours that joined after the loop began and lie between the
    // last place it passed and `before`, in order.
    uint32_t passed = 0;
    bool passedAny = false;
    auto callJoined = [&](uint32_t before) {
        while (!joinedHere.empty() && joinedHere.front() < before) {
            std::pop_heap(joinedHere.begin(), joinedHere.end(), std::greater<>());
            const uint32_t index = joinedHere.back();
            joinedHere.pop_back();
            if ((passedAny && index <= passed) || (s.flags[index] & skip) != 0)
                continue;
            passed = index;
            passedAny = true;
            call(index);
        }
    };
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = list[i];
        if (!joinedHere.empty())
            callJoined(index);
        passed = index;
        passedAny = true;
        if ((s.flags[index] & skip) != 0) {
            ++skipped;
            continue;
        }
        fetchAhead();
        call(index);
    }
    callJoined(firstAdded);
    s.joinedDuringLoop[which].pop_back();
    // What can no longer be called leaves the list once it is a fair share
    // of it, and joins again when it can (idle phases and the dead never
    // do): components switched off and on every few frames stay, passed
    // over, rather than leave and join again each time.
    if (--s.iterating[which] == 0 && skipped > kSkippedBeforeErasing + count / 16) {
        const uint8_t listed = ListedBit(phase);
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](uint32_t index) {
                                      uint8_t& flags = s.flags[index];
                                      if ((flags & skip) == 0)
                                          return false;
                                      flags = static_cast<uint8_t>(flags & ~listed);
                                      return true;
                                  }),
                   list.end());
    }
    --s.updating;
    CompactBehaviours(false);
}

GameObject* Lifecycle::CreateGameObject(std::string_view name, bool active) {
    auto& s = S();
    std::unique_ptr<GameObject> go(new GameObject());
    GameObject* raw = go.get();
    raw->SetName(name);
    raw->m_activeSelf = active;
    raw->m_activeInHierarchy = active;
    s.owned.emplace(raw, std::move(go));
    auto t = std::make_unique<Transform>();
    raw->m_transform = t.get();
    t->m_behaviour = false;
    t->m_gameObject = raw;
    t->m_ownTransform = t.get();
    t->SetName(name);
    raw->m_components.push_back(std::move(t));
    SceneRoots::Add(raw, SceneRoots::ActiveHandle());
    return raw;
}

void Lifecycle::OnComponentAttached(Component* c) {
    auto& s = S();
    if (!c->m_behaviour)
        return;
    const size_t index = s.behaviours.size();
    s.behaviourIndex[c] = index;
    // Not running yet: it joins the lists of the phases it has when it
    // starts.
    uint8_t idle = 0;
    if (auto known = s.idleByType.find(std::type_index(typeid(*c))); known != s.idleByType.end())
        idle = known->second;
    s.behaviours.push_back(c);
    s.flags.push_back(static_cast<uint8_t>(
        (c->m_updateSleeping ? kNotRunning | kSleepingUpdate : kNotRunning) | idle));
    GameObject* go = c->m_gameObject;
    if (!go->m_activeInHierarchy)
        return;
    c->m_awoken = true;
    c->Awake();
    if (c->m_enabled && go->m_activeInHierarchy && !c->m_enabledCalled && !c->IsPendingDestroy()) {
        EnableCall(c);
    }
}

void Lifecycle::RefreshHierarchy(GameObject* go) {
    Transform* parent = go->m_transform->parent();
    const bool parentActive = parent == nullptr || parent->gameObject()->m_activeInHierarchy;
    const bool now = parentActive && go->m_activeSelf;
    if (now == go->m_activeInHierarchy)
        return;
    if (now) {
        // The whole newly active subtree reads as active before any of its
        // Awake or OnEnable runs, as in the engine: a root component's Awake
        // finds the active children below it (an instantiated template's
        // anchors, bones and colliders).
        std::vector<Ref<GameObject>> activated;
        auto mark = [&activated](auto& self, GameObject* g) -> void {
            g->m_activeInHierarchy = true;
            activated.emplace_back(g);
            for (Transform* child : g->m_transform->children()) {
                GameObject* c = child->gameObject();
                if (c->m_activeSelf && !c->m_activeInHierarchy)
                    self(self, c);
            }
        };
        mark(mark, go);
        for (const Ref<GameObject>& ref : activated) {
            GameObject* g = ref.Get();
            if (g == nullptr)
                continue;
            // Index loop: a call may add components.
            for (size_t i = 0; i < g->m_components.size() && g->m_activeInHierarchy; ++i) {
                Component* c = g->m_components[i].get();
                if (!c->m_behaviour)
                    continue;
                if (!c->m_awoken) {
                    c->m_awoken = true;
                    c->Awake();
                }
                if (!g->m_activeInHierarchy)
                    break;  // deactivated by its own Awake
                if (c->m_enabled && !c->m_enabledCalled && !c->IsPendingDestroy())
                    EnableCall(c);
            }
        }
        return;
    }
    go->m_activeInHierarchy = false;
    // Index loops: a call may add components or children.
    for (size_t i = 0; i < go->m_components.size(); ++i) {
        Component* c = go->m_components[i].get();
        if (c->m_behaviour && c->m_enabledCalled) {
            DisableCall(c);
            if (go->m_activeInHierarchy)
                return;  // reactivated by its own OnDisable
        }
    }
    std::vector<Transform*> children = go->m_transform->children();
    for (Transform* child : children) {
        if (child->m_parent == go->m_transform)
            RefreshHierarchy(child->gameObject());
    }
}

void Lifecycle::SetComponentEnabled(Component* c, bool enabled) {
    if (c->m_enabled == enabled)
        return;
    c->m_enabled = enabled;
    if (!c->m_behaviour || c->m_gameObject == nullptr)
        return;
    if (!c->m_gameObject->m_activeInHierarchy || !c->m_awoken)
        return;
    if (enabled && !c->m_enabledCalled) {
        EnableCall(c);
    } else if (!enabled && c->m_enabledCalled) {
        DisableCall(c);
    }
}

void Lifecycle::FlushStarts() {
    auto& s = S();
    if (s.pendingStarts.empty())
        return;
    std::vector<Ref<Component>> batch;
    batch.swap(s.pendingStarts);
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (c == nullptr)
            continue;
        c->m_startQueued = false;
        if (c->m_started)
            continue;
        if (!c->m_enabledCalled)
            continue;  // waits until it is enabled again
        c->m_started = true;
        RefreshRunning(c, true);
        c->Start();
    }
}

void Lifecycle::CallFixedUpdate() {
    ForEachRunning(Component::kIdleFixedUpdate, [](Component* c) { c->FixedUpdate(); });
}
void Lifecycle::CallUpdate() {
    ForEachRunning(Component::kIdleUpdate, [](Component* c) { c->Update(); });
}
void Lifecycle::CallLateUpdate() {
    ForEachRunning(Component::kIdleLateUpdate, [](Component* c) { c->LateUpdate(); });
}

void Lifecycle::ForEachBehaviour(const std::function<void(Component*)>& fn) {
    auto& s = S();
    ++s.updating;
    // Index loop: a call may add behaviours, which are not called this time.
    const size_t count = s.behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        if ((s.flags[i] & kNotRunning) == 0)
            fn(s.behaviours[i]);
    }
    --s.updating;
    CompactBehaviours(false);
}

void Lifecycle::QueueDestroy(Object* obj, double dueTime) {
    if (obj->m_pendingDestroy)
        return;
    if (auto* t = dynamic_cast<Transform*>(obj)) {
        Debug::LogError("[ERROR] Destroying the transform of '" + t->gameObject()->name() +
                        "' is not permitted; destroy the game object instead.");
        return;
    }
    S().pendingDestroys.push_back({Ref<Object>(obj), dueTime});
}

void Lifecycle::DestroyImmediate(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c) != nullptr) {
            QueueDestroy(c, 0);  // refused with its error
            return;
        }
        DestroyComponent(c);
    }
}

void Lifecycle::ProcessDestroys(double now) {
    auto& s = S();
    // Bounded: OnDestroy may destroy further objects, which go in the next round.
    for (int round = 0; round < 64 && !s.pendingDestroys.empty(); ++round) {
        std::vector<PendingDestroy> due, later;
        for (auto& p : s.pendingDestroys)
            (p.due <= now ? due : later).push_back(p);
        s.pendingDestroys = std::move(later);
        if (due.empty())
            break;
        for (auto& p : due) {
            if (Object* obj = p.object.Get())
                obj->m_pendingDestroy = true;
        }
        for (auto& p : due) {
            if (Object* obj = p.object.Get())
                DestroyImmediate(obj);
        }
    }
}

void Lifecycle::DestroyComponent(Component* c) {
    GameObject* go = c->m_gameObject;
    c->m_pendingDestroy = true;
    if (c->m_enabledCalled)
        DisableCall(c);
    RoutineScheduler::StopAll(c);
    if (c->m_awoken)
        c->OnDestroy();
    RoutineScheduler::StopAll(c);
    auto& s = S();
    if (auto it = s.behaviourIndex.find(c); it != s.behaviourIndex.end()) {
        s.behaviours[it->second] = nullptr;
        s.flags[it->second] = kDead;
        s.behaviourIndex.erase(it);
        ++s.deadBehaviours;
    }
    auto& comps = go->m_components;
    for (size_t i = 0; i < comps.size(); ++i) {
        if (comps[i].get() == c) {
            std::unique_ptr<Component> doomed = std::move(comps[i]);
            comps.erase(comps.begin() + static_cast<std::ptrdiff_t>(i));
            doomed.reset();
            break;
        }
    }
}

void Lifecycle::DestroyTree(GameObject* root) {
    auto& s = S();
    if (s.owned.find(root) == s.owned.end())
        return;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* go : tree) {
        go->m_pendingDestroy = true;
        for (auto& c : go->m_components)
            c->m_pendingDestroy = true;
    }
    // OnDisable for everything that was on, then OnDestroy, parents first.
    for (GameObject* go : tree) {
        for (size_t i = 0; i < go->m_components.size(); ++i) {
            Component* c = go->m_components[i].get();
            if (c->m_enabledCalled)
                DisableCall(c);
        }
    }
    for (GameObject* go : tree) {
        for (size_t i = 0; i < go->m_components.size(); ++i) {
            Component* c = go->m_components[i].get();
            RoutineScheduler::StopAll(c);
            if (c->m_awoken && c->m_behaviour)
                c->OnDestroy();
            RoutineScheduler::StopAll(c);
        }
    }
    // Components may have added children in OnDestroy: collect again.
    tree.clear();
    CollectTree(root, tree);
    if (Transform* parent = root->m_transform->parent()) {
        parent->RemoveChild(root->m_transform);
        root->m_transform->m_parent = nullptr;
    } else {
        SceneRoots::Remove(root);
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* go = *it;
        for (auto& c : go->m_components) {
            if (auto bi = s.behaviourIndex.find(c.get()); bi != s.behaviourIndex.end()) {
                s.behaviours[bi->second] = nullptr;
                s.flags[bi->second] = kDead;
                s.behaviourIndex.erase(bi);
                ++s.deadBehaviours;
            }
        }
        go->m_transform->m_children.clear();
        go->m_transform->m_parent = nullptr;
        auto owned = s.owned.find(go);
        if (owned != s.owned.end()) {
            std::unique_ptr<GameObject> doomed = std::move(owned->second);
            s.owned.erase(owned);
            doomed.reset();
        }
    }
}

void Lifecycle::DestroyAllObjects() {
    auto& s = S();
    s.pendingDestroys.clear();
    for (int round = 0; round < 64 && !s.owned.empty(); ++round) {
        std::vector<GameObject*> roots;
        for (auto& [go, ptr] : s.owned) {
            if (go->transform()->parent() == nullptr)
                roots.push_back(ptr.get());
        }
        std::sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
        for (GameObject* go : roots) {
            if (s.owned.count(go))
                DestroyTree(go);
        }
    }
    s.pendingStarts.clear();
    s.pendingDestroys.clear();
    CompactBehaviours(true);
}

size_t Lifecycle::GameObjectCount() {
    return S().owned.size();
}

}  // namespace platform
