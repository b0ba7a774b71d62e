/*
 * Keeps started routines in one list, each with its host and an id, and steps them in the order
 * they were started. Stopping a routine only marks its entry; Compact removes marked entries once
 * no step is in progress. This lets a routine start or stop others, or itself, while the list is
 * being walked.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace platform {
namespace {

// Held through unique_ptr in the list, so an entry keeps its address when a routine starts another
// and the vector grows.
struct Entry {
    Component* host = nullptr;
    Routine routine;
    uint64_t id = 0;
    bool stopped = false;
};

struct State {
    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t nextId = 1;
    // A counter, not a flag, because Start raises it again when called from inside a pass.
    int stepping = 0;  // while > 0, stopped entries are kept until the pass ends
    bool dirty = false;
};

// Never destroyed, for the same reason as the object registry.
State& S() {
    static State* s = new State();
    return *s;
}

void Compact() {
    auto& s = S();
    if (s.stepping > 0 || !s.dirty)
        return;
    // Cleared before any frame is destroyed, so a stop made by a destructor can set it again and
    // compact in turn.
    s.dirty = false;
    // Moved out first: destroying a routine's frame may stop other routines.
    std::vector<std::unique_ptr<Entry>> dead;
    // The stable form keeps the surviving routines in their starting order.
    auto it = std::stable_partition(s.entries.begin(), s.entries.end(),
                                    [](const auto& e) { return !e->stopped; });
    for (auto d = it; d != s.entries.end(); ++d)
        dead.push_back(std::move(*d));
    s.entries.erase(it, s.entries.end());
    dead.clear();
}

template <class Fn>
void Pass(Fn&& step) {
    auto& s = S();
    ++s.stepping;
    // The count is fixed up front: new entries land beyond it, and none are removed while stepping
    // is raised, so the indices hold.
    const size_t count = s.entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = s.entries[i].get();
        if (e->stopped)
            continue;
        if (!step(e->routine)) {
            e->stopped = true;
            s.dirty = true;
        }
    }
    // Must drop before Compact, which returns early while a step is in progress.
    --s.stepping;
    Compact();
}

}  // namespace

Coroutine RoutineScheduler::Start(Component* host, Routine routine) {
    if (host == nullptr || !host->isActiveAndEnabled()) {
        Debug::LogError(
            std::string("[ERROR] Coroutine couldn't be started because the game object '") +
            (host != nullptr && host->gameObject() ? host->gameObject()->name() : "") +
            "' is inactive!");
        return {};
    }
    auto& s = S();
    auto entry = std::make_unique<Entry>();
    entry->host = host;
    entry->id = s.nextId++;
    Entry* raw = entry.get();
    // Listed before its first segment runs, so that segment can already stop it through the host.
    s.entries.push_back(std::move(entry));
    raw->routine = std::move(routine);
    Coroutine handle{raw->id};
    // The first segment runs at once, as part of the caller's frame step.
    ++s.stepping;
    // With stepping raised, a stop from the body cannot free the entry, so raw is still valid
    // below.
    bool running = raw->routine.MoveNext();
    --s.stepping;
    if (!running) {
        raw->stopped = true;
        s.dirty = true;
    }
    Compact();
    return handle;
}

void RoutineScheduler::Stop(Component* host, Coroutine handle) {
    auto& s = S();
    for (auto& e : s.entries) {
        if (e->host == host && e->id == handle.id && !e->stopped) {
            e->stopped = true;
            s.dirty = true;
        }
    }
    // Does nothing during a pass; the Pass or Start in progress compacts when it finishes.
    Compact();
}

void RoutineScheduler::StopAll(Component* host) {
    auto& s = S();
    for (auto& e : s.entries) {
        if (e->host == host && !e->stopped) {
            e->stopped = true;
            s.dirty = true;
        }
    }
    Compact();
}

bool RoutineScheduler::IsRunning(const Component* host, Coroutine handle) {
    for (auto& e : S().entries) {
        // A stopped entry may still be listed during a pass, so the flag decides, not its
        // presence.
        if (e->host == host && e->id == handle.id)
            return !e->stopped;
    }
    return false;
}

void RoutineScheduler::StepAll() {
    Pass([](Routine& r) { return StepRoutine(r); });
}

void RoutineScheduler::StepEndOfFrame() {
    Pass([](Routine& r) { return StepRoutineAtEndOfFrame(r); });
}

size_t RoutineScheduler::RunningCount() {
    size_t n = 0;
    for (auto& e : S().entries)
        n += e->stopped ? 0 : 1;
    return n;
}

void RoutineScheduler::Clear() {
    // nextId is not reset, so a handle from before the clear cannot match a later routine.
    auto& s = S();
    for (auto& e : s.entries)
        e->stopped = true;
    s.dirty = true;
    Compact();
}

}  // namespace platform
