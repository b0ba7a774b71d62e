// A main routine followed by sub-routines that run one after another once it
// has finished; it can be stopped from outside and reports its end. The work
// is hosted by the RoutineManager, so callers need no component of their own.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/routine/Routine.h"

namespace game {

class SmartRoutine {
public:
    using SubRoutineList = std::vector<std::shared_ptr<SmartRoutine>>;

    // Starts at once when `_start` is true.
    SmartRoutine(platform::Routine routine, bool _start);
    // Dropping a SmartRoutine does not stop work already going on: the
    // routine keeps what it needs and runs to its end; Kill stops it.
    virtual ~SmartRoutine() = default;
    SmartRoutine(const SmartRoutine&) = delete;
    SmartRoutine& operator=(const SmartRoutine&) = delete;

    // Starting while the work is still going on (also after a Kill it has not
    // noticed yet) keeps that work instead of stepping the main routine twice.
    virtual void Start();
    // A routine that starts the work and waits until it has finished, so one
    // SmartRoutine can wait for another.
    virtual platform::Routine StartAsRoutine();
    // Takes effect at the work's next step; a sub-routine already running
    // goes on to its end.
    virtual void Kill();
    // The new sub-routine is not started.
    virtual std::shared_ptr<SmartRoutine> CreateAndAddSubRoutine(platform::Routine routine);
    virtual void AddSubRoutine(std::shared_ptr<SmartRoutine> subRoutine);
    virtual void RemoveSubRoutine(const std::shared_ptr<SmartRoutine>& subRoutine);

    // A routine that ends at once.
    static platform::Routine GetDefaultRoutine();

    // Raised once per start when the work ends; true when it was killed.
    platform::Event<bool>& onEnded();
    bool isRunning() const;
    bool isKilled() const;
    platform::Routine& mainRoutine();
    // Null until a sub-routine was first added.
    const SubRoutineList* subRoutinesList() const;

private:
    struct State;
    static void BeginWork(const std::shared_ptr<State>& state);
    static platform::Routine Work(std::shared_ptr<State> state);
    static platform::Routine RunSubRoutines(std::shared_ptr<State> state);
    static platform::Routine StartAndWait(std::shared_ptr<State> state);

    // Shared with the work routine, which may outlive this object.
    std::shared_ptr<State> m_state;
};

}  // namespace game
