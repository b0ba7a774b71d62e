// The parameters of the world-map sequence, which the game controller runs
// through its state switcher once a world-map scene is initialised.
#pragma once

#include "actors/sequences/SequenceParam.h"
#include "actors/sequences/SequenceTypes.h"

namespace game {

class WorldMapSequenceParam : public SequenceParam {
public:
    WorldMapSequenceParam() : SequenceParam(SequenceTypes::WorldMap) {}
    explicit WorldMapSequenceParam(SequenceTypes sequenceTypes) : SequenceParam(sequenceTypes) {}
};

}  // namespace game
