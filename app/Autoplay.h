// `survivor run --autoplay`: taps the HUD's auto button whenever a mission
// level is live, so that a headless run shows the game playing, and answers
// what stands in the way as a player would (the tutorial's windows and first
// steps, loot windows), only through the HUD's controls and the windows'
// buttons. Writes one line for each thing the survivor does and the HUD
// shows, then a short summary of the run.
#pragma once

#include <memory>
#include <string>

namespace survivor {

// What an autoplayed run achieved, from the game's own events.
struct AutoplaySummary {
    double secondsPlayed = 0.0;  // game time spent in mission levels
    int kills = 0;
    int itemsGained = 0;  // items that entered the bag
    int loots = 0;        // loot actions started (containers, bodies)
    float experienceGained = 0.0f;
    int level = 0;            // the main player's level at the end
    float experience = 0.0f;  // the main player's experience at the end
    int saves = 0;            // saves written (successfully) during the run
    int autoButtonTaps = 0;
};

class AutoplayDriver {
public:
    AutoplayDriver();
    ~AutoplayDriver();
    AutoplayDriver(const AutoplayDriver&) = delete;
    AutoplayDriver& operator=(const AutoplayDriver&) = delete;

    // After every frame: follows the main survivor, its HUD and the save
    // manager; answers an open window; taps the auto button when a mission
    // level is live, the button is shown and autoplay is not running; until
    // the tutorial shows it, walks and presses the contextual button where
    // the tutorial asks. One press or tap at a time.
    void AfterFrame();
    // Logs the summary ("Autoplay summary: ..."); `savePath` names the save
    // written, empty when there is none.
    void LogSummary(const std::string& savePath);
    const AutoplaySummary& Summary() const;

    // A mission's level (a campaign mission or the tutorial's) has finished
    // its set-up and is the active level: not the city or the world map.
    static bool MissionLevelLive();

private:
    struct Watch;
    std::unique_ptr<Watch> m_watch;
};

}  // namespace survivor
