#include "world_map/WorldMapSequence.h"

#include <utility>

#include "camera_hud/CameraManager.h"
#include "platform/render/CameraRig.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(WorldMapSequence);

void WorldMapSequence::Play(int sequencePlayId,
                            std::shared_ptr<WorldMapSequenceParam> sequenceParam,
                            SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    if (CameraManager::IsAvailable()) {
        CameraManager* cameras = CameraManager::Instance();
        cameras->ToggleCamera(CamerasTypes::WorldMap, true);
        // The map is entered straight after its loading: the view starts on
        // the map instead of gliding in from the last scene's camera, which
        // would leave the map's markers off screen for the blend's length.
        if (CameraWithType* map = cameras->GetCamera(CamerasTypes::WorldMap);
            map != nullptr && map->IsCameraEnabled())
            map->VirtualCamera()->previousStateIsValid = false;
    }
    End(SequenceEndModes::Success);
}

}  // namespace game
