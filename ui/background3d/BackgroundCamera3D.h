// The camera rig that shows a 3D model behind windows. Header-only so far:
// only the quality that windows ask for exists.
#pragma once

#include "platform/object/Component.h"

namespace game {

// TODO: the rig itself (plinth framing, backdrop sprites and fades, effects)
// and applying the asked quality on its next frame.
class BackgroundCamera3D : public platform::Component {
public:
    // The quality asked for: windows opened in Single mode write it.
    static bool HighQualityMode() { return s_highQualityMode; }
    static void SetHighQualityMode(bool value) { s_highQualityMode = value; }

private:
    static inline bool s_highQualityMode = false;
};

}  // namespace game
