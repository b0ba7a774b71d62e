#include "core/timing/SmartRoutine.h"

#include <algorithm>

#include "core/timing/RoutineManager.h"

namespace game {

struct SmartRoutine::State {
    platform::Event<bool> onEnded;
    platform::Routine mainRoutine;
    std::optional<SubRoutineList> subRoutinesList;
    bool isRunning = false;
    bool isKilled = false;
    // A work routine exists on the manager; cleared also when the manager
    // destroys it unfinished.
    bool workAlive = false;
};

namespace {

// Lives in the work routine's frame, so the flag clears however it ends.
class WorkAliveFlag {
public:
    explicit WorkAliveFlag(bool& flag) : m_flag(&flag) { *m_flag = true; }
    ~WorkAliveFlag() { Release(); }
    WorkAliveFlag(const WorkAliveFlag&) = delete;
    WorkAliveFlag& operator=(const WorkAliveFlag&) = delete;
    void Release() {
        if (m_flag != nullptr)
            *m_flag = false;
        m_flag = nullptr;
    }

private:
    bool* m_flag;
};

}  // namespace

SmartRoutine::SmartRoutine(platform::Routine routine, bool _start)
    : m_state(std::make_shared<State>()) {
    m_state->mainRoutine = std::move(routine);
    if (_start)
        Start();
}

void SmartRoutine::Start() {
    m_state->isRunning = true;
    BeginWork(m_state);
}

platform::Routine SmartRoutine::StartAsRoutine() {
    return StartAndWait(m_state);
}

void SmartRoutine::Kill() {
    m_state->isRunning = false;
    m_state->isKilled = true;
}

std::shared_ptr<SmartRoutine> SmartRoutine::CreateAndAddSubRoutine(platform::Routine routine) {
    auto sub = std::make_shared<SmartRoutine>(std::move(routine), false);
    AddSubRoutine(sub);
    return sub;
}

void SmartRoutine::AddSubRoutine(std::shared_ptr<SmartRoutine> subRoutine) {
    if (!m_state->subRoutinesList)
        m_state->subRoutinesList.emplace();
    m_state->subRoutinesList->push_back(std::move(subRoutine));
}

void SmartRoutine::RemoveSubRoutine(const std::shared_ptr<SmartRoutine>& subRoutine) {
    if (!m_state->subRoutinesList)
        return;
    auto& list = *m_state->subRoutinesList;
    auto it = std::find(list.begin(), list.end(), subRoutine);
    if (it != list.end())
        list.erase(it);
}

platform::Routine SmartRoutine::GetDefaultRoutine() {
    return platform::Routine::Empty();
}

platform::Event<bool>& SmartRoutine::onEnded() {
    return m_state->onEnded;
}

bool SmartRoutine::isRunning() const {
    return m_state->isRunning;
}

bool SmartRoutine::isKilled() const {
    return m_state->isKilled;
}

platform::Routine& SmartRoutine::mainRoutine() {
    return m_state->mainRoutine;
}

const SmartRoutine::SubRoutineList* SmartRoutine::subRoutinesList() const {
    return m_state->subRoutinesList ? &*m_state->subRoutinesList : nullptr;
}

void SmartRoutine::BeginWork(const std::shared_ptr<State>& state) {
    if (state->workAlive)
        return;
    // A refused start (the manager's object switched off) leaves nothing
    // running, so the routine must not claim it runs.
    if (!RoutineManager::Instance()->StartCoroutine(Work(state)))
        state->isRunning = false;
}

platform::Routine SmartRoutine::Work(std::shared_ptr<State> state) {
    WorkAliveFlag alive(state->workAlive);
    co_await platform::NextFrame();
    while (state->isRunning) {
        if (state->mainRoutine.MoveNext()) {
            co_await state->mainRoutine.Current();
            continue;
        }
        // The work itself runs on the manager, so the runner nested here is
        // hosted there as well.
        if (state->subRoutinesList)
            co_await RunSubRoutines(state);
        state->isRunning = false;
    }
    // A listener may start the routine again; that is a new work.
    alive.Release();
    state->onEnded.Invoke(state->isKilled);
}

platform::Routine SmartRoutine::RunSubRoutines(std::shared_ptr<State> state) {
    if (!state->subRoutinesList || state->subRoutinesList->empty())
        co_return;
    // By index over the live list: a sub-routine may change the list while
    // the earlier ones run.
    for (size_t i = 0; i < state->subRoutinesList->size(); ++i) {
        std::shared_ptr<SmartRoutine> sub = (*state->subRoutinesList)[i];
        if (sub)
            co_await sub->StartAsRoutine();
    }
    state->subRoutinesList->clear();
}

platform::Routine SmartRoutine::StartAndWait(std::shared_ptr<State> state) {
    state->isRunning = true;
    BeginWork(state);
    // Named, not a temporary of the co_await (see platform::WaitUntil).
    auto workEnded = platform::WaitUntil::Owning([state] { return !state->workAlive; });
    co_await std::move(workEnded);
}

}  // namespace game
