/*
 * Plays one animator state by handing it to a simple animation action and following that action's
 * life. SetOwner creates the action, Play fills its parameters and starts it, Update ends the
 * sequence once it no longer runs, and End stops it when the sequence finishes early. A failed
 * start goes through End with Error, so the sequence does not stay running without an animation.
 * The binary pair carries the request to a remote copy, and both halves must keep the same field
 * order.
 */
#include "creatures/SimpleAnimSequence.h"

#include "actors/actions/ActionControllerPlayer.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SimpleAnimSequence);

void SimpleAnimSequenceParam::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    AnimatorStateName.clear();
    IsLoop = false;
    StopTriggerParameter.clear();
}

bool SimpleAnimSequenceParam::IsEqualTo(const SequenceParam* other) const {
    const auto* simple = dynamic_cast<const SimpleAnimSequenceParam*>(other);
    // The cast gives null for a null request and for a plain SequenceParam of the same sequence
    // type, so both count as different. The common comparison runs first and is itself handed the
    // null.
    return SequenceParam::IsEqualTo(other) && simple != nullptr &&
           simple->AnimatorStateName == AnimatorStateName &&
           simple->StopTriggerParameter == StopTriggerParameter && simple->IsLoop == IsLoop;
}

void SimpleAnimSequence::SetOwner(platform::GameObject* owner) {
    StepSequence::SetOwner(owner);
    if (owner == nullptr)
        return;
    m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    if (!m_actionControllerPlayer)
        platform::Debug::LogError("[ERROR] " + owner->name() +
                                  " needs an ActionControllerPlayer for its simple animations");
    // A later call keeps the action already made instead of creating a second one.
    if (!m_playSimpleAnimationActionInstance && m_actionControllerPlayer)
        m_playSimpleAnimationActionInstance =
            m_actionControllerPlayer->CreateAction<PlaySimpleAnimationActionController>(
                m_playSimpleAnimationActionTemplate);
}

void SimpleAnimSequence::Play(int sequencePlayId,
                              std::shared_ptr<SimpleAnimSequenceParam> sequenceParam,
                              SequencePlayer* sequencePlayer) {
    // Keeps the request readable, since the call below moves sequenceParam away.
    const std::shared_ptr<SimpleAnimSequenceParam> param = sequenceParam;
    Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    // The block is reused between plays; clearing it matters most when param is null and nothing
    // below overwrites the last state name.
    m_playSimpleAnimationActionParameters.Recycle(false);
    m_playSimpleAnimationActionParameters.Executer = Owner();
    if (param) {
        m_playSimpleAnimationActionParameters.SetAnimatorState(param->AnimatorStateName);
        m_playSimpleAnimationActionParameters.IsLoop = param->IsLoop;
        m_playSimpleAnimationActionParameters.StopTriggerParameter = param->StopTriggerParameter;
    }
    // End does nothing while the sequence is not running, so this check has to come after
    // Sequence::Play.
    if (!m_actionControllerPlayer || !m_playSimpleAnimationActionInstance) {
        platform::Debug::LogError("[ERROR] " + OwnerName() +
                                  " has no simple animation action to play");
        End(SequenceEndModes::Error);
        return;
    }
    ErrorRegistry& errors = m_actionControllerPlayer->PlayAction(
        m_playSimpleAnimationActionInstance.Get(), m_playSimpleAnimationActionParameters);
    if (errors.HasErrors()) {
        platform::Debug::LogError(errors.ToString());
        End(SequenceEndModes::Error);
    }
}

void SimpleAnimSequence::Update() {
    StepSequence::Update();
    // The base update may already have ended the sequence.
    if (RunningMode() == SequenceRunningModes::None)
        return;
    if (!m_playSimpleAnimationActionInstance || !m_playSimpleAnimationActionInstance->IsRunning())
        End(SequenceEndModes::Success);
}

void SimpleAnimSequence::End(SequenceEndModes endMode) {
    if (RunningMode() == SequenceRunningModes::None)
        return;
    // Update reports Success after the action has stopped by itself; a looped state ended with
    // Cancel is still running and is stopped here.
    if (endMode != SequenceEndModes::Success && m_playSimpleAnimationActionInstance &&
        m_playSimpleAnimationActionInstance->IsRunning())
        m_playSimpleAnimationActionInstance->Stop(true);
    StepSequence::End(endMode);
}

void SimpleAnimSequence::Serialize(platform::BinaryWriter& writer) const {
    StepSequence::Serialize(writer);
    // Without a request the defaults are written, so a reader still finds all three fields.
    const auto params = Params();
    SimpleAnimSequenceParam empty;
    const SimpleAnimSequenceParam& p = params ? *params : empty;
    writer.Write(p.AnimatorStateName);
    writer.Write(p.IsLoop);
    writer.Write(p.StopTriggerParameter);
}

SequenceState SimpleAnimSequence::Deserialize(platform::BinaryReader& reader) const {
    // The base's bytes come first, as in Serialize. The result is handed back as a state; this
    // sequence itself is not changed.
    SequenceState state = StepSequence::Deserialize(reader);
    auto params = std::make_shared<SimpleAnimSequenceParam>();
    params->AnimatorStateName = reader.ReadString();
    params->IsLoop = reader.ReadBoolean();
    params->StopTriggerParameter = reader.ReadString();
    state.Params = std::move(params);
    return state;
}

void SimpleAnimSequence::Deserialize(platform::JsonReader& reader) {
    StepSequence::Deserialize(reader);
    reader.Optional("m_playSimpleAnimationActionTemplate", m_playSimpleAnimationActionTemplate);
    // Read second, so its value wins in a record that has both keys.
    reader.Optional("m_simpleAnimationActionControllerPrefab", m_playSimpleAnimationActionTemplate);
}

}  // namespace game
