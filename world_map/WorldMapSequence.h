// The game controller's world-map state: entered once a world-map scene is
// initialised, it shows the world map's camera and ends at once, so the
// controller is free for the next scene's state.
#pragma once

#include <memory>

#include "actors/sequences/Sequence.h"
#include "world_map/WorldMapSequenceParam.h"

namespace game {

class WorldMapSequence : public Sequence<WorldMapSequenceParam> {
public:
    void Play(int sequencePlayId, std::shared_ptr<WorldMapSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    void RegisterSteps() override {}
};

}  // namespace game
