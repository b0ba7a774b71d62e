// One per actor: owns the actor's action instances and lets at most one of
// them run at a time. Steps make their actions through it once and play them
// through it; the player counts the running action and stops it when the
// actor is recycled.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "actors/actions/ActionController.h"
#include "actors/actions/GenericActionController.h"
#include "core/errors/ErrorRegistry.h"
#include "core/errors/IRecyclable.h"
#include "platform/object/GameObject.h"

namespace platform {
class ObjectTemplate;
}

namespace game {

class ActionControllerPlayer : public platform::Component, public IRecyclable {
public:
    // A play request passed over because another action of the actor runs.
    static inline const ErrorEntry ACTION_ALREADY_RUNNING_ERROR{
        0, "Another action is running; this one was not started"};
    // A play request without an action.
    static inline const ErrorEntry NO_ACTION_ERROR{1, "There is no action to play"};

    ActionControllerPlayer();
    ~ActionControllerPlayer() override;

    // A copy of the template under the scene's ActionContainer, registered.
    // Null (error logged, nothing left behind) when there is no container,
    // the template does not build, or its root has no action of class T.
    template <class T = ActionController>
    T* CreateAction(const platform::ObjectTemplate& actionTemplate) {
        return static_cast<T*>(CreateActionInstance(actionTemplate, &IsA<T>));
    }
    // The same from the template of that id; null without an id, and null
    // (logged) when no template has it.
    template <class T = ActionController>
    T* CreateAction(const std::string& templateId) {
        const std::shared_ptr<const platform::ObjectTemplate> actionTemplate =
            FindActionTemplate(templateId);
        return actionTemplate != nullptr ? CreateAction<T>(*actionTemplate) : nullptr;
    }

    // A new action of the template's class on the child object "Actions" of
    // the player's own object (made the first time), with every value the
    // template's author set, registered. The template's root must carry an
    // action of class T. Null (error logged) otherwise.
    template <class T>
    T* CreateActionWithoutNewObject(const platform::ObjectTemplate& actionControllerTemplate) {
        return static_cast<T*>(CreateActionOnActionsObject(actionControllerTemplate, &IsA<T>));
    }

    // The action's player becomes this one, at the next index.
    void RegisterInstance(ActionController* newAction);

    // Starts the action when no other action of the actor runs. The returned
    // registry (valid until the next request) holds the action's failed
    // checks, or ACTION_ALREADY_RUNNING_ERROR when the request was passed
    // over; it is empty only when the action started.
    template <class T>
    game::ErrorRegistry& PlayAction(GenericActionController<T>* actionInstance,
                                    const T& parameter) {
        m_playActionErrors.Recycle(false);
        if (actionInstance == nullptr) {
            m_playActionErrors.AddError(NO_ACTION_ERROR, true);
            return m_playActionErrors;
        }
        if (!actionInstance->HasPlayerSetup()) {
            WarnUnregistered(*actionInstance);
            RegisterInstance(actionInstance);
        }
        game::ErrorRegistry& errors = actionInstance->GetDependenciesAndCheckErrors(parameter);
        if (errors.HasErrors()) {
            m_playActionErrors.Merge(errors);
            return m_playActionErrors;
        }
        if (m_runningActions == 0) {
            m_runningActions = 1;
            actionInstance->Play(this, parameter);
        } else {
            PassOver(*actionInstance);
        }
        return m_playActionErrors;
    }

    // Appends every registered action that runs (after emptying the list when
    // asked); true when the list is not empty.
    bool GetPlayingActions(bool clearList, std::vector<ActionController*>& runningActions) const;

    // Called by a stopping action: the running count drops by one, not below 0.
    void _ActionWantsToStop(ActionController* actionController, bool cancelled);

    // Clears the play errors and stops every running action as cancelled.
    void Recycle(bool recycleAll) override;
    // Destroys every registered action's object.
    void OnDestroy() override;

    // The player object's name.
    virtual std::string ToString() const;

    // 1 while an action runs, else 0.
    int RunningActions() const { return m_runningActions; }

private:
    using ClassTest = bool (*)(const platform::Component&);
    template <class T>
    static bool IsA(const platform::Component& component) {
        return dynamic_cast<const T*>(&component) != nullptr;
    }
    // Both return an action that passes `isWantedClass`, or null.
    ActionController* CreateActionInstance(const platform::ObjectTemplate& actionTemplate,
                                           ClassTest isWantedClass);
    static std::shared_ptr<const platform::ObjectTemplate> FindActionTemplate(
        const std::string& templateId);
    ActionController* CreateActionOnActionsObject(
        const platform::ObjectTemplate& actionControllerTemplate, ClassTest isWantedClass);
    void WarnUnregistered(const ActionController& action) const;
    void PassOver(const ActionController& action);

    std::vector<platform::Ref<ActionController>> m_actionInstances;
    game::ErrorRegistry m_playActionErrors;
    int m_runningActions = 0;
    platform::Ref<platform::GameObject> m_actionsContainer;
};

}  // namespace game
