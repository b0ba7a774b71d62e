// One looped or single animator state played on any actor through the simple
// animation action, as a sequence without steps: it ends when the action
// stops (a looped state never stops by itself), or when it is replaced.
#pragma once

#include <memory>
#include <string>

#include "actors/actions/PlaySimpleAnimationActionController.h"
#include "actors/sequences/Sequence.h"

namespace game {

class ActionControllerPlayer;

class SimpleAnimSequenceParam : public SequenceParam {
public:
    explicit SimpleAnimSequenceParam(SequenceTypes sequenceType = SequenceTypes::SimpleAnim)
        : SequenceParam(sequenceType) {}

    std::string AnimatorStateName;
    bool IsLoop = false;
    // The animator trigger that leaves the state.
    std::string StopTriggerParameter;

    // The common comparison, the same record class, and equal state name,
    // stop trigger and loop flag: a request differing only in the loop flag
    // is a new request.
    bool IsEqualTo(const SequenceParam* other) const override;
    void Recycle(bool recycleAll) override;
};

// State block after the generic bytes: the state name, the loop flag and the
// stop trigger, strings as the binary stream writes them.
class SimpleAnimSequence : public Sequence<SimpleAnimSequenceParam> {
public:
    // The owner's ActionControllerPlayer (required, logged when missing) and
    // the animation action made from its template the first time.
    void SetOwner(platform::GameObject* owner) override;
    // A play error is logged and ends the sequence with Error.
    void Play(int sequencePlayId, std::shared_ptr<SimpleAnimSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // Ends with Success once the animation action no longer runs.
    void Update() override;
    // Stops the action (cancelled) unless the end is a success.
    void End(SequenceEndModes endMode) override;
    void RegisterSteps() override {}

    void Serialize(platform::BinaryWriter& writer) const override;
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    using StepSequence::Deserialize;
    // The generic settings, then "m_simpleAnimationActionControllerPrefab"
    // (the action's template id; "m_playSimpleAnimationActionTemplate" is
    // its older name).
    void Deserialize(platform::JsonReader& reader) override;

    PlaySimpleAnimationActionController* AnimationAction() const {
        return m_playSimpleAnimationActionInstance.Get();
    }

protected:
    std::string m_playSimpleAnimationActionTemplate = "PlaySimpleAnimationActionController";
    PlaySimpleAnimationActionParameters m_playSimpleAnimationActionParameters;
    platform::Ref<PlaySimpleAnimationActionController> m_playSimpleAnimationActionInstance;
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
};

}  // namespace game
