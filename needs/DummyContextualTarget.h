// The target of a scripted Dummy source: usable while its object is active,
// and the contextual sequence raises its event when the action plays.
#pragma once

#include "core/errors/ErrorRegistry.h"
#include "needs/IContextualActionTarget.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

class DummyContextualTarget : public platform::Component, public IContextualActionTarget {
public:
    // The scene event raised by ContextualActionTrigger.
    platform::Event<> EventWhenInteraction;

    // Raises EventWhenInteraction (the contextual sequence calls it).
    void ContextualActionTrigger() { EventWhenInteraction.Invoke(); }

    bool CanBeInteracted(const ContextualActionUser* /*user*/) const override {
        return gameObject()->activeInHierarchy();
    }
    const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* /*who*/) override {
        return ErrorRegistry::NO_ERRORS();
    }
    bool BindWithContextualActionSource(ContextualActionTypes type) const override {
        return type == ContextualActionTypes::Dummy;
    }
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/) override {}
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool /*success*/) override {}
    void ReadyToStartInteraction(ContextualActionSource* /*source*/,
                                 ContextualActionUser* /*user*/) override {}
};

}  // namespace game
