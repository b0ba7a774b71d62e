// The base of the game's initialisation components (game start-up, scene
// loading, levels, the player, lootable objects): a frame-stepped routine
// divided into named, timed steps, which collects its failures and reports
// exactly once, with a success flag, when it ends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors/ErrorRegistry.h"
#include "platform/object/Component.h"
#include "platform/routine/Routine.h"
#include "platform/time/DateTime.h"

namespace platform {
class JsonReader;
}

namespace game {

class InitBootstrap : public platform::Component {
public:
    // The time-out of a step opened without one, in seconds.
    static constexpr float DEFAULT_TIME_OUT = 30.0f;

    // (no errors at the moment of finishing, the bootstrap); called once per run.
    using InitCallback = std::function<void(bool success, InitBootstrap* bootstrap)>;

    // One step of a run: its name, when it began and how long it took.
    class StateEntry {
    public:
        StateEntry(std::string context, float timeOut, const platform::DateTime& timeStamp,
                   float totalTime, float gameTimeInSeconds);

        // Closes the step and measures it; a closed step stays as it is.
        void Finish();
        // Whether more unscaled seconds than the time-out have passed since
        // the step began (strictly more), finished or not. Nothing enforces
        // it: a routine that waits polls it and decides.
        bool TimeOut() const;
        // "Timeout in Init Bootstrap. Context: " + the step's context.
        std::string GetTimeOutError() const;

        const std::string& Context() const { return m_context; }
        // The wall-clock time at which the step began.
        const platform::DateTime& TimeStamp() const { return m_timeStamp; }
        // Wall-clock seconds from the run's first step to this one.
        float TotalTime() const { return m_totalTime; }
        // The step's duration; 0 until it is finished.
        float StateTime() const { return m_stateTime; }
        bool Finished() const { return m_finished; }
        float TimeOutSeconds() const { return m_timeOut; }
        // Real seconds since start-up at which the step began.
        float GameTimeInSeconds() const { return m_gameTimeInSeconds; }

    private:
        std::string m_context;
        platform::DateTime m_timeStamp;
        float m_totalTime = 0.0f;
        float m_stateTime = 0.0f;
        bool m_finished = false;
        float m_gameTimeInSeconds = 0.0f;
        float m_timeOut = DEFAULT_TIME_OUT;
    };

    // Refused, with an error log, while running; a finished or recycled
    // bootstrap may run again. Otherwise empties the errors and the steps,
    // stores the callback, opens the step "Start" and starts the routine,
    // which runs at once up to its first wait. A routine that cannot start
    // (inactive object) cancels the run, so the callback is still called.
    virtual void StartInit(InitCallback callback);
    // Add the failure; only a running bootstrap then finishes (and reports
    // failure). On an idle or finished one the entry waits in the registry
    // until the next start or recycle.
    virtual void CancelInitBootstrap(int errorCode, std::string_view error);
    virtual void CancelInitBootstrap(std::string_view error);
    virtual void CancelInitBootstrap(const ErrorEntry& error);
    void CancelInitBootstrap(const ErrorRegistry& errorRegistry);
    // Ends the run: logs the registry when it holds errors, stops the
    // routine, marks the bootstrap finished, closes the last step (opening
    // "Finish") and calls the callback with (no errors). A second finish is
    // refused with an error log and calls nothing. Overrides always call it.
    virtual void FinishInitBootstrap();
    // Back to the state before any run: no marks, steps, errors or routine;
    // the stored callback is dropped uncalled. Unless recycleAllCall, also
    // recycles the recyclable components of the object and its active
    // descendants, and resets their other bootstraps with recycleAllCall.
    virtual void InitBootstrapRecycle(bool recycleAllCall);

    // Closes the current step and opens the next. The entry stays valid for
    // whoever keeps it, also after the run.
    std::shared_ptr<StateEntry> BeginState(std::string_view context,
                                           float timeOut = DEFAULT_TIME_OUT);

    bool IsRunning() const { return m_isRunning; }
    bool HasFinished() const { return m_hasFinished; }
    const ErrorRegistry& InitErrors() const { return m_initErrors; }
    // The steps of the current run in the order they began.
    const std::vector<std::shared_ptr<StateEntry>>& StateEntries() const { return m_stateEntries; }
    // Whether every step writes a log line.
    bool ShowLogs() const { return m_showLogs; }
    void SetShowLogs(bool showLogs) { m_showLogs = showLogs; }

    // "m_showLogs" (optional). Derived bootstraps that read fields of their
    // own call it first.
    void Deserialize(platform::JsonReader& reader) override;

    // Disabling the object while running cancels the run unless it is safe
    // to disable or the application is quitting; a routine the engine
    // stopped meanwhile starts again when the object is enabled again.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The subclass's steps; it calls FinishInitBootstrap when done.
    virtual platform::Routine StartInitRoutine() = 0;

    const std::string& ObjectName() const;
    // The bootstrap's class, as the log lines name it.
    std::string BootstrapTypeName() const;

    ErrorRegistry m_initErrors;
    bool m_isSafeToDisable = false;

private:
    void RunRoutine();
    void StopRoutine();

    bool m_showLogs = false;
    std::vector<std::shared_ptr<StateEntry>> m_stateEntries;
    InitCallback m_callback;
    platform::Coroutine m_routine;
    bool m_isRunning = false;
    bool m_hasFinished = false;
};

}  // namespace game
