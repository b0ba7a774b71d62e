// A side effect of a contextual action source: every trigger on the source's
// object is told, in order, when an interaction starts and when it finishes.
#pragma once

#include "platform/object/Component.h"

namespace game {

class ContextualActionSource;
class ContextualActionUser;
class IContextualActionTarget;

class ContextualActionTrigger : public platform::Component {
public:
    virtual void InteractionWithSourceStarted(ContextualActionUser* user,
                                              IContextualActionTarget* target,
                                              ContextualActionSource* source) = 0;
    virtual void InteractionWithSourceFinished(ContextualActionUser* user, bool success,
                                               IContextualActionTarget* target,
                                               ContextualActionSource* source) = 0;
};

}  // namespace game
