// The typed base of every concrete action: T is the action's parameter
// record. It holds the generic check (an executer is required), the common
// start of a play and the text of an error context.
#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "actors/actions/ActionController.h"
#include "actors/actions/ActionControllerParameter.h"
#include "platform/core/Format.h"

namespace game {

template <class T>
class GenericActionController : public ActionController {
    static_assert(std::is_base_of_v<ActionControllerParameter, T>,
                  "an action's record derives from ActionControllerParameter");

public:
    static inline const ErrorEntry EXECUTER_ERROR{0, "Executer can't be null"};

    // Clears the registry; an absent executer adds EXECUTER_ERROR, logged.
    // Concrete actions call this first and add their own checks when it
    // holds no error. The registry stays valid until the next check.
    virtual game::ErrorRegistry& GetDependenciesAndCheckErrors(const T& parameter) {
        game::ErrorRegistry& registry = GetErrorRegistry();
        registry.Recycle(false);
        if (!parameter.Executer)
            registry.AddError(EXECUTER_ERROR, true);
        return registry;
    }

    // Called only through ActionControllerPlayer::PlayAction. Running, the
    // player and a copy of the record kept, enabled; concrete actions call
    // this first and then start their animation or movement.
    virtual void Play(ActionControllerPlayer* player, const T& parameter) {
        BeginPlay(player);
        m_parameter = parameter;
    }

    virtual void SetupCanBePlayedErrorContext(const T& parameter,
                                              game::ErrorRegistry& errorRegistry) {
        if (platform::GameObject* executer = parameter.Executer.Get()) {
            errorRegistry.SetupContext(
                platform::Format("Error playing action: {0} with executer: {1}. Parameters: {2}",
                                 name(), executer->name(), parameter.ToString()));
        } else {
            errorRegistry.SetupContext(
                platform::Format("Error playing action: {0} with NULL executer. Parameters: {1}",
                                 name(), parameter.ToString()));
        }
    }

    // The base recycle, then the record is forgotten.
    void Recycle(bool recycleAll) override {
        ActionController::Recycle(recycleAll);
        m_parameter.reset();
    }

    // The record of the current play; null when the action holds none.
    T* Parameter() { return m_parameter ? &*m_parameter : nullptr; }
    const T* Parameter() const { return m_parameter ? &*m_parameter : nullptr; }

private:
    // A copy: the caller's record may be reused or go away while the action runs.
    std::optional<T> m_parameter;
};

}  // namespace game
