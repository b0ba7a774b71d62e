/*
 * Keeps the first container that wakes as the shared one; once that one is destroyed, the next to
 * wake can take its place.
 */
#include "actors/actions/ActionContainer.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {
namespace {
platform::Ref<ActionContainer> s_instance;
}

REGISTER_COMPONENT(ActionContainer);

ActionContainer* ActionContainer::Instance() {
    return s_instance.Get();
}

void ActionContainer::Awake() {
    if (!s_instance)
        s_instance = this;
}

void ActionContainer::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
