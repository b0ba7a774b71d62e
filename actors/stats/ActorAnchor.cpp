/*
 * Registers the anchor component and reads which body part it marks from content, translating the
 * written name through a constant table.
 */
#include "actors/stats/ActorAnchor.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ActorAnchor);

namespace {

// A new enumerator needs a row here and a larger size than 13; without its row, content can't
// select it by name.
constexpr std::array<std::pair<std::string_view, ActorAnchorTypes>, 13> kAnchorTypeNames{{
    {"None", ActorAnchorTypes::None},
    {"Head", ActorAnchorTypes::Head},
    {"Mouth", ActorAnchorTypes::Mouth},
    {"LeftHand", ActorAnchorTypes::LeftHand},
    {"RightHand", ActorAnchorTypes::RightHand},
    {"Ass", ActorAnchorTypes::Ass},
    {"Penis", ActorAnchorTypes::Penis},
    {"BackSecondaryWeapon", ActorAnchorTypes::BackSecondaryWeapon},
    {"HipSecondaryWeapon", ActorAnchorTypes::HipSecondaryWeapon},
    {"BackpackAnchor", ActorAnchorTypes::BackpackAnchor},
    {"LeftLeg", ActorAnchorTypes::LeftLeg},
    {"RightLeg", ActorAnchorTypes::RightLeg},
    {"AimTransformLeftHand", ActorAnchorTypes::AimTransformLeftHand},
}};

}  // namespace

void ActorAnchor::Deserialize(platform::JsonReader& reader) {
    // The key and the names in the table are part of the content format, so renaming either breaks
    // existing data.
    reader.OptionalEnum("m_actorAnchorType", m_actorAnchorType, kAnchorTypeNames);
}

}  // namespace game
