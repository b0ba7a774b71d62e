#include "platform/playables/PlayableDirector.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace platform {

REGISTER_COMPONENT(PlayableDirector);

void PlayableDirector::Update() {
    if (!m_playing || m_updateMode == DirectorUpdateMode::Manual)
        return;
    m_time += Time::deltaTime();
    if (m_time >= m_duration)
        Stop();
}

void PlayableDirector::Deserialize(JsonReader& reader) {
    double seconds = m_duration;
    reader.Optional("m_duration", seconds);
    SetDuration(seconds);
}

}  // namespace platform
