// The sleep at a city bed: the survivor is held still while the game UI plays
// the sleep-and-recover cinematic, whose content does the recovering. The
// sleep routine runs on the game controller so that it outlives the step.
#pragma once

#include <memory>

#include "actors/sequences/Sequence.h"
#include "needs/ContextualActionSequenceParam.h"
#include "platform/routine/Routine.h"

namespace game {

class BaseMovementController;
class Survivor;

class BedStep : public SequenceStep<ContextualActionSequenceParam> {
public:
    // Handed over by the sequence before the step starts.
    void SetSurvivor(Survivor* survivor);
    Survivor* GetSurvivor() const;

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    // Locks movement, rotation and root motion and starts the sleep routine.
    void Start() override;
    // Once the routine has finished: Success.
    void Update() override;
    // Gives the three locks back.
    void End(SequenceEndModes endMode) override;

    // The routine's finish flag; shared with the routine, which may outlive
    // the step.
    bool RoutineFinished() const { return *m_finished; }

private:
    // Without a local sleeper (a survivor that is not the local player) it
    // waits for the end of the frame; the local player sleeps while the
    // cinematic plays, recovered by its content.
    static platform::Routine SleepRoutine(platform::Ref<Survivor> localSleeper,
                                          std::shared_ptr<bool> finished);

    platform::Ref<Survivor> m_survivor;
    platform::Ref<BaseMovementController> m_movementController;
    std::shared_ptr<bool> m_finished = std::make_shared<bool>(false);
    bool m_locked = false;
};

}  // namespace game
