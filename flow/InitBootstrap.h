// The base of the game's initialisation components (game start-up, scene
// loading, levels, the player, lootable objects): a frame-stepped routine
// that is started once, collects its failures and reports once when it ends.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/errors/ErrorRegistry.h"
#include "platform/object/Component.h"
#include "platform/routine/Routine.h"

namespace game {

class InitBootstrap : public platform::Component {
public:
    // (no errors, the bootstrap) once the routine has finished or was cancelled.
    using InitCallback = std::function<void(bool success, InitBootstrap* bootstrap)>;

    // Refused, with an error log, while running. Otherwise empties the error
    // registry, stores the callback and starts the routine (which runs at
    // once up to its first wait). A routine that cannot start (inactive
    // object) cancels the bootstrap, so the callback is still called.
    virtual void StartInit(InitCallback callback);
    // Adds the error and finishes.
    virtual void CancelInitBootstrap(const ErrorEntry& error);
    virtual void CancelInitBootstrap(int code, std::string_view description);
    // Logs the registry when it holds errors, stops the routine, marks the
    // bootstrap finished and calls the callback. Nothing when not running.
    virtual void FinishInitBootstrap();

    bool IsRunning() const { return m_isRunning; }
    bool HasFinished() const { return m_hasFinished; }
    const ErrorRegistry& InitErrors() const { return m_initErrors; }

    // Disabling the object while running cancels the bootstrap unless it is
    // safe to disable; a routine the engine stopped meanwhile starts again
    // when the object is enabled again.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The subclass's steps; it calls FinishInitBootstrap when done.
    virtual platform::Routine StartInitRoutine() = 0;
    // Clears the running and finished marks, empties the registry, stops the
    // routine and, unless recycleAllCall, recycles the recyclable components
    // and nested bootstraps of the object and its children.
    virtual void InitBootstrapRecycle(bool recycleAllCall);

    const std::string& ObjectName() const;

    ErrorRegistry m_initErrors;
    bool m_isSafeToDisable = false;

private:
    void RunRoutine();

    InitCallback m_callback;
    platform::Coroutine m_routine;
    bool m_isRunning = false;
    bool m_hasFinished = false;
};

}  // namespace game
