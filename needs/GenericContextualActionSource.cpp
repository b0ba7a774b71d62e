/*
 * Offers a contextual action that consists of playing one configured animation on a survivor.
 * CanBeInteracted filters the users, StartAction plays the animation and keeps its sequence, and
 * the result returns through OnAnimationFinished to the listeners of Callback. The other
 * interaction hooks are empty or answer with a fixed result.
 */
#include "needs/GenericContextualActionSource.h"

#include "actors/player/GenericAnimationSequence.h"
#include "core/errors/ErrorRegistry.h"
#include "needs/ContextualActionUser.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"

namespace game {

REGISTER_COMPONENT(GenericContextualActionSource);

GenericContextualActionSource::GenericContextualActionSource() {
    // Only reserves room; the list can grow past two users.
    m_forbiddenUsers.reserve(2);
}

void GenericContextualActionSource::AddForbiddenUser(platform::GameObject* user) {
    // Skipping users already listed keeps each one in the list once.
    if (user == nullptr || IsForbiddenUser(user))
        return;
    m_forbiddenUsers.emplace_back(user);
}

bool GenericContextualActionSource::IsForbiddenUser(const platform::GameObject* user) const {
    for (const auto& forbidden : m_forbiddenUsers) {
        if (forbidden.Get() == user)
            return true;
    }
    return false;
}

GenericAnimationSequence* GenericContextualActionSource::RunningSequence() const {
    return m_runningSequence.Get();
}

bool GenericContextualActionSource::CanBeInteracted(const ContextualActionUser* user) const {
    // All three conditions must hold; the null test comes before the user's game object is read.
    return isActiveAndEnabled() && user != nullptr && !IsForbiddenUser(user->gameObject());
}

const ErrorRegistry& GenericContextualActionSource::CheckForErrorsBeforeTriggered(
    platform::GameObject* /*who*/) {
    // Forbidden users are not reported here; CanBeInteracted turns them away.
    return ErrorRegistry::NO_ERRORS();
}

bool GenericContextualActionSource::BindWithContextualActionSource(
    ContextualActionTypes type) const {
    return type == m_type;
}

void GenericContextualActionSource::InteractionWithSourceStarted(ContextualActionUser* /*user*/) {}

void GenericContextualActionSource::InteractionWithSourceFinished(ContextualActionUser* /*user*/,
                                                                  bool /*success*/) {}

void GenericContextualActionSource::ReadyToStartInteraction(ContextualActionSource* /*source*/,
                                                            ContextualActionUser* /*user*/) {}

void GenericContextualActionSource::StartAction(Survivor* survivor) {
    // Without a survivor or an animation name nothing plays, and Callback is not invoked.
    if (survivor == nullptr || m_animName.empty())
        return;
    // The animation may outlast this source, so the callback holds a reference it can test instead
    // of a bare pointer.
    platform::Ref<GenericContextualActionSource> self = this;
    m_runningSequence =
        survivor->PlayAnimation(m_animName, m_duration, m_showProgressBar, m_taskIcon,
                                SequenceTypes::None, nullptr, [self](bool success) {
                                    if (GenericContextualActionSource* source = self.Get())
                                        source->OnAnimationFinished(success);
                                });
}

void GenericContextualActionSource::OnAnimationFinished(bool success) {
    // Cleared before the listeners run, so one that calls StartAction again does not have its new
    // sequence wiped afterwards.
    m_runningSequence.Reset();
    Callback.Invoke(success);
}

void GenericContextualActionSource::OnDestroy() {
    m_forbiddenUsers.clear();
}

void GenericContextualActionSource::Deserialize(platform::JsonReader& reader) {
    // The base class reads its own data first. m_type, which decides the binding, is not among the
    // keys read below.
    ContextualActionSource::Deserialize(reader);
    reader.Optional("m_animName", m_animName);
    reader.Optional("m_duration", m_duration);
    reader.Optional("m_taskIcon", m_taskIcon);
    reader.Optional("m_ignoreRaycastTest", m_ignoreRaycastTest);
    reader.Optional("m_showProgressBar", m_showProgressBar);
}

}  // namespace game
