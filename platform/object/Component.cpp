#include "platform/object/Component.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::tag() const {
    static const std::string kNone;
    return m_gameObject != nullptr ? m_gameObject->tag() : kNone;
}

bool Component::CompareTag(std::string_view tag) const {
    return m_gameObject != nullptr && m_gameObject->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    Lifecycle::SetComponentEnabled(this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_enabledCalled && m_gameObject != nullptr &&
           m_gameObject->activeInHierarchy();
}

void Component::SetUpdateSleeping(bool sleeping) {
    Lifecycle::SetUpdateSleeping(this, sleeping);
}

Coroutine Component::StartCoroutine(Routine routine) {
    return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopCoroutine(Coroutine handle) {
    RoutineScheduler::Stop(this, handle);
}

void Component::StopAllCoroutines() {
    RoutineScheduler::StopAll(this);
}

bool Component::IsCoroutineRunning(Coroutine handle) const {
    return RoutineScheduler::IsRunning(this, handle);
}

void Component::Deserialize(JsonReader& /*reader*/) {}

}  // namespace platform
