#include "core/effects/ParticleBurstQuantity.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ParticleBurstQuantity);

void ParticleBurstQuantity::Deserialize(platform::JsonReader& reader) {
    reader.Optional("burstQuantity", burstQuantity);
    reader.Optional("probability", probability);
}

}  // namespace game
