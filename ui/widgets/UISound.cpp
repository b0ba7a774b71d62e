#include "ui/widgets/UISound.h"

#include "combat/DamageGroups.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "presentation/AudioCue.h"

namespace game {

const platform::ScriptableObject* LoadBuiltInResource(std::string_view key) {
    if (!platform::AssetDatabase::Exists(key))
        return nullptr;
    return platform::AssetDatabase::LoadAny(key);
}

void BuildDefaultClickCue(AudioCue& cue) {
    cue.SetAudioCueSO(
        dynamic_cast<const AudioCueSO*>(LoadBuiltInResource(DEFAULT_CLICK_SOUND_KEY)));
}

void PlayUISound(AudioCue& cue, const platform::Component& widget) {
    cue.PlaySound(widget.transform()->position(), DamageGroups::None, HearingIntensities::None);
}

void PlayOwnOrDefaultSound(AudioCue& own, AudioCue& fallback, bool useDefaultIfNull,
                           const platform::Component& widget) {
    if (own.GetAudioCueSO() == nullptr) {
        if (useDefaultIfNull)
            PlayUISound(fallback, widget);
    } else {
        PlayUISound(own, widget);
    }
}

}  // namespace game
