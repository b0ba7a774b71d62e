/*
 * Reads an object's ground label from JSON: the type by its name in kGroundTypeNames, the particle
 * flag as a plain bool. Both keys are optional, so a component that gives neither stays at its
 * member defaults, Wood and false.
 */
#include "presentation/world/GroundTypeComponent.h"

#include <string_view>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(GroundTypeComponent);

namespace {

constexpr std::pair<std::string_view, GroundType> kGroundTypeNames[] = {
    {"Default", GroundType::Default}, {"Water", GroundType::Water}, {"Grass", GroundType::Grass},
    {"Wood", GroundType::Wood},       {"Stone", GroundType::Stone}, {"Gravel", GroundType::Gravel},
    {"Mud", GroundType::Mud},
};

}  // namespace

void GroundTypeComponent::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_groundType", m_groundType, kGroundTypeNames);
    reader.Optional("m_stopForceParticles", m_stopForceParticles);
}

}  // namespace game
