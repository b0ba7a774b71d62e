#include "presentation/SoundManager.h"

#include "platform/scene/ComponentRegistry.h"
#include "presentation/AudioCue.h"

namespace game {

REGISTER_COMPONENT(SoundManager);

SoundManager* SoundManager::Instance() {
    return s_instance.Get();
}

void SoundManager::Play(const AudioCueSO& cue, const platform::Vector3& position) {
    OnSoundPlayed.Invoke(&cue, position);
}

void SoundManager::Awake() {
    if (s_instance.Get() == nullptr)
        s_instance = this;
}

void SoundManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
