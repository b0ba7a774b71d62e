// The look a survivor's visual model is built with: gender, hair, beard and
// the hair and skin colours, as indices into the customization library.
#pragma once

namespace game {

struct SurvivorLook {
    bool isMale = true;
    int hairIndex = 0;
    int beardIndex = 0;
    int hairColorIndex = 0;
    int skinColorIndex = 0;

    bool operator==(const SurvivorLook&) const = default;
};

}  // namespace game
