#include "world_map/WorldMapSequence.h"

#include <utility>

#include "camera_hud/CameraManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(WorldMapSequence);

void WorldMapSequence::Play(int sequencePlayId,
                            std::shared_ptr<WorldMapSequenceParam> sequenceParam,
                            SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    if (CameraManager::IsAvailable())
        CameraManager::Instance()->ToggleCamera(CamerasTypes::WorldMap, true);
    End(SequenceEndModes::Success);
}

}  // namespace game
