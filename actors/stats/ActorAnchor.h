// A marker placed on a body part of a character's model (a hand, the head,
// the back) where equipment, effects and aim points are attached.
#pragma once

#include "platform/object/Component.h"

namespace game {

enum class ActorAnchorTypes {
    None = 0,
    Head = 1,
    Mouth = 2,
    LeftHand = 3,
    RightHand = 4,
    Ass = 5,
    Penis = 6,
    BackSecondaryWeapon = 7,
    HipSecondaryWeapon = 8,
    BackpackAnchor = 9,
    LeftLeg = 10,
    RightLeg = 11,
    AimTransformLeftHand = 12,
};

class ActorAnchor : public platform::Component {
public:
    ActorAnchorTypes ActorAnchorType() const { return m_actorAnchorType; }
    void SetActorAnchorType(ActorAnchorTypes type) { m_actorAnchorType = type; }

    // "m_actorAnchorType": the type's name.
    void Deserialize(platform::JsonReader& reader) override;

private:
    ActorAnchorTypes m_actorAnchorType = ActorAnchorTypes::None;
};

}  // namespace game
