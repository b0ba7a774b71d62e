// What answers for a contextual action source: one component on the source's
// object, chosen by the type it binds. The manager asks it at every sample,
// the button logic before anything starts, and the source tells it when an
// interaction starts and ends.
#pragma once

#include "needs/ContextualActionTypes.h"

namespace platform {
class GameObject;
}

namespace game {

class ContextualActionSource;
class ContextualActionUser;
class ErrorRegistry;

class IContextualActionTarget {
public:
    virtual ~IContextualActionTarget() = default;

    // Whether this user may use the object now; evaluated at every sample.
    virtual bool CanBeInteracted(const ContextualActionUser* user) const = 0;
    // Errors that stop the button logic before anything starts; the first
    // error's text is shown to the player. ErrorRegistry::NO_ERRORS() when
    // there is none; the registry returned lives at least until the next call.
    virtual const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* who) = 0;
    // Whether this target answers for a source of that type.
    virtual bool BindWithContextualActionSource(ContextualActionTypes type) const = 0;
    virtual void InteractionWithSourceStarted(ContextualActionUser* user) = 0;
    virtual void InteractionWithSourceFinished(ContextualActionUser* user, bool success) = 0;
    // Called on every sample in which the source is usable by the user (a
    // target prepares what its interaction will need).
    virtual void ReadyToStartInteraction(ContextualActionSource* source,
                                         ContextualActionUser* user) = 0;
};

// Lets an object veto its source's floating icon for one user.
class ICustomContextualShowFloatingPolicy {
public:
    virtual ~ICustomContextualShowFloatingPolicy() = default;
    virtual bool CanShowFloatingIcon(const ContextualActionUser* user) const = 0;
};

}  // namespace game
