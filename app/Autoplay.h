// `survivor run --autoplay`: plays the campaign as a player would, only
// through the HUD's controls and the windows' buttons: the tutorial's steps,
// the auto button in mission levels (the survivor's own automatic play) and
// what it leaves undone (a key lock to repair, the body of an earlier life to
// recover), the level exits, the city between missions, the world map's
// markers and the death window. Writes one line for each thing the survivor
// does and the HUD shows, a progress line every minute of game time and a
// summary of the run.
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
    int missionsPlayed = 0;    // mission levels entered (not the tutorial's)
    int missionsSurvived = 0;  // of those, left alive through an exit
    int deaths = 0;
    int keyLocksRepaired = 0;
    int warnings = 0;  // times 60 s of game time went by without progress
};

class AutoplayDriver {
public:
    AutoplayDriver();
    ~AutoplayDriver();
    AutoplayDriver(const AutoplayDriver&) = delete;
    AutoplayDriver& operator=(const AutoplayDriver&) = delete;

    // After every frame: follows the main survivor, its HUD and the save
    // manager; answers an open window; then plays one frame of the campaign
    // (one press, tap or stick movement at a time).
    void AfterFrame();
    // Logs the summary ("Autoplay summary: ..."), with the experience, level
    // and tutorial flag read back from `savePath`, the save written (empty
    // when there is none).
    void LogSummary(const std::string& savePath);
    const AutoplaySummary& Summary() const;

    // A mission's level (a campaign mission or the tutorial's) has finished
    // its set-up and is the active level: not the city or the world map.
    static bool MissionLevelLive();

    struct Watch;

private:
    std::unique_ptr<Watch> m_watch;
};

}  // namespace survivor
