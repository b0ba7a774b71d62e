#include "presentation/AudioCue.h"

#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {
constexpr std::pair<std::string_view, HearingIntensities> kHearingIntensitiesNames[] = {
    {"None", HearingIntensities::None},
    {"Low", HearingIntensities::Low},
    {"Normal", HearingIntensities::Normal},
    {"Loud", HearingIntensities::Loud},
};
}  // namespace

REGISTER_ASSET(AudioCueSO);

void AudioCueSO::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_hearingIntensity", m_hearingIntensity, kHearingIntensitiesNames);
}

AudioCue* AudioCue::PlaySound(const platform::Vector3& position, DamageGroups /*sideTag*/,
                              HearingIntensities /*intensityOverride*/) {
    SoundManager* manager = SoundManager::Instance();
    if (manager == nullptr || m_audioCueSO == nullptr)
        return nullptr;
    manager->Play(*m_audioCueSO, position);
    return this;
}

bool AudioCue::Deserialize(platform::JsonReader& reader, std::string_view key) {
    std::string assetKey;
    if (!reader.Optional(key, assetKey) || assetKey.empty())
        return reader.Ok();
    m_audioCueSO = platform::AssetDatabase::Load<AudioCueSO>(assetKey, &reader.Errors());
    if (m_audioCueSO == nullptr) {
        reader.Error(key, "'" + assetKey + "' couldn't be loaded");
        return false;
    }
    return true;
}

}  // namespace game
