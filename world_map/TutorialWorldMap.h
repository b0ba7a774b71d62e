// The world map's part of the tutorial: once the tutorial level is done and
// the world map has opened its connections, the player goes on to the city,
// where the tutorial ends.
#pragma once

#include "flow/CustomSceneBehaviourInitBootstrap.h"

namespace game {

class TutorialWorldMap : public CustomSceneBehaviourInitBootstrap {
public:
    // Seconds the map shows before the city loads.
    float ShowMapSeconds() const { return m_showMapSeconds; }

    // Registers with the start-up, which starts it once the world map and
    // the player are ready.
    void Awake() override;
    // "m_showMapSeconds" (at least 0), optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // Nothing unless the tutorial is unfinished and its level is done; then
    // waits for the world map's start-up, shows the map, and loads "City".
    platform::Routine StartInitRoutine() override;

private:
    float m_showMapSeconds = 1.0f;
};

}  // namespace game
