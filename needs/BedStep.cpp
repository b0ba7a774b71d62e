/*
 * Holds a survivor still for the length of a sleep and ends the step with Success when a separate
 * routine reports that it is over. Start takes the movement locks and launches the routine, Update
 * polls a shared flag that the routine sets, and End returns the locks. SetOwner and SetSurvivor
 * have to come before Start, which uses the movement controller and survivor they store.
 */
#include "needs/BedStep.h"

#include "actors/actions/BaseMovementController.h"
#include "flow/GameController.h"
#include "needs/SleepRecovery.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/playables/PlayableDirector.h"
#include "player/Survivor.h"
#include "ui/GameUI.h"

namespace game {

using LockAction = BaseMovementController::LockAction;

void BedStep::SetSurvivor(Survivor* survivor) {
    m_survivor = survivor;
}

Survivor* BedStep::GetSurvivor() const {
    return m_survivor.Get();
}

void BedStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    m_movementController =
        owner != nullptr ? owner->GetComponent<BaseMovementController>() : nullptr;
}

void BedStep::Start() {
    SequenceStep::Start();
    // m_locked records that this step holds the locks, so a repeated Start does not take them
    // twice and End returns only what was taken.
    if (m_movementController && !m_locked) {
        m_movementController->LockApplyMovement(LockAction::Lock);
        m_movementController->LockApplyRotation(LockAction::Lock);
        m_movementController->LockAnimatorMovement(LockAction::Lock);
        m_locked = true;
    }
    const bool isLocalPlayer = m_survivor && m_survivor->IsLocalPlayer();
    // A new flag per sleep: a routine left over from an earlier sleep cannot
    // end this one.
    m_finished = std::make_shared<bool>(false);
    platform::Component* runner = GameController::Instance();
    if (runner == nullptr) {
        platform::Debug::LogWarning(
            "[WARNING] No GameController for the sleep routine; it runs "
            "on the sleeping survivor");
        runner = m_survivor.Get();
    }
    // With nothing to run the routine on, the flag is set directly; otherwise the step would wait
    // forever.
    if (runner == nullptr) {
        *m_finished = true;
        return;
    }
    runner->StartCoroutine(
        SleepRoutine(isLocalPlayer ? m_survivor : platform::Ref<Survivor>(), m_finished));
}

// Static, with its own copies of the reference and the flag, so it touches no member of a step
// that may be gone by the time it resumes.
platform::Routine BedStep::SleepRoutine(platform::Ref<Survivor> localSleeper,
                                        std::shared_ptr<bool> finished) {
    if (!localSleeper) {
        co_await platform::WaitForEndOfFrame();
        *finished = true;
        co_return;
    }
    GameUI* ui = GameUI::Instance();
    platform::GameObject* timeline = ui != nullptr ? ui->SleepRecoverHealthTimeline() : nullptr;
    platform::Ref<platform::PlayableDirector> director =
        timeline != nullptr ? timeline->GetComponent<platform::PlayableDirector>() : nullptr;
    if (director) {
        // The cinematic's content recovers whom it is told is asleep.
        if (auto* recovery = timeline->GetComponent<SleepRecovery>())
            recovery->SetSleeper(localSleeper.Get());
        timeline->SetActive(true);
        director->Play();
        // The director is tested again after each frame because it can be destroyed during the
        // wait; that counts as the end of the cinematic.
        while (director && director->isPlaying())
            co_await platform::NextFrame();
    } else {
        platform::Debug::LogWarning("[WARNING] No sleep cinematic to play");
    }
    *finished = true;
}

void BedStep::Update() {
    // The flag is lowered before End, so one finished sleep ends the step only once.
    if (IsRunning() && *m_finished) {
        *m_finished = false;
        End(SequenceEndModes::Success);
        return;
    }
    SequenceStep::Update();
}

void BedStep::End(SequenceEndModes endMode) {
    // Runs for any end mode. An early end frees the survivor but does not stop the routine, which
    // later sets its own flag.
    if (m_locked && m_movementController) {
        m_movementController->LockApplyMovement(LockAction::Unlock);
        m_movementController->LockApplyRotation(LockAction::Unlock);
        m_movementController->LockAnimatorMovement(LockAction::Unlock);
    }
    m_locked = false;
    SequenceStep::End(endMode);
}

}  // namespace game
