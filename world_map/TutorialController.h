// The tutorial level's script: an ordered list of steps (the intro dialog,
// the control windows, the HUD sections switched on one by one, the walk to
// the chest and the repair of the bridge's key lock, the closing window) run
// once the level and the player are ready. Its end opens the world map, whose
// tutorial takes the player on to the city.
#pragma once

#include <string>
#include <vector>

#include "flow/CustomSceneBehaviourInitBootstrap.h"
#include "platform/object/Object.h"
#include "world_map/ITimeMachineCustomCondition.h"
#include "world_map/TutorialStep.h"

namespace game {

class SurvivorPlayer;

class TutorialController : public CustomSceneBehaviourInitBootstrap,
                           public ITimeMachineCustomCondition {
public:
    // The world-map node whose bridge the tutorial level opens.
    static constexpr int FTUE_BRIDGE_NODE = 1;

    // The scene's controller, or null.
    static TutorialController* Instance() { return s_instance.Get(); }

    const std::vector<TutorialStep>& Steps() const { return m_steps; }
    void SetSteps(std::vector<TutorialStep> steps) { m_steps = std::move(steps); }
    // The step running; -1 before the script starts, the number of steps
    // once it has run through.
    int CurrentStepIndex() const { return m_currentStep; }

    // The tutorial's cinematics never hold on a marker: the script waits for
    // the player, not the timeline.
    bool JumpToMarker(const TimeMachineBehaviour& clip) override;

    // What "the tutorial level is done" means, for the script's end and the
    // developer skips: the unlock BridgeKeyLock at node 1 (once), the start
    // of the current life, every input but pause on, and a forced save.
    static void CompleteFirstScene(SurvivorPlayer& player);
    // The end of the tutorial in the city: the flag set, the first quest of
    // the first story discovered (with `dialog` first, when given), the
    // HUD's sections on and "ftue_completed" sent (with whether the tutorial
    // chest was opened). Nothing once the tutorial is done.
    static void CompleteFtue(SurvivorPlayer& player, const class DialogSO* dialog);

    // The tutorial's landmarks, 1 to 18. Each is reported once per
    // installation, guarded by a stored flag named like its description, and
    // closes the frame-rate window "<step - 1>_<step>".
    static constexpr int LAST_LANDMARK = 18;
    static void TrackLandmarkOnce(int step, const std::string& description);
    // The tutorial's own level reports: "level_start" (storing its time) and
    // "level_end" with the whole seconds since the stored start (0 without a
    // readable one).
    static constexpr const char* FTUE_LEVEL_CODE = "ftue";
    static constexpr const char* CITY_LEVEL_CODE = "base";
    static void TrackLevelStart(const std::string& levelName, const std::string& from);
    static void TrackLevelEnd(const std::string& levelName);

    // The developer skips. Each gives the error text for the developer
    // console ("NOT IN FTUE LEVEL", "NOT IN MAIN BASE DURING FTUE",
    // "PLAYER NOT DETECTED", "FTUE ALREADY COMPLETED") and changes nothing
    // then, or an empty text once it acted: the whole tutorial into the
    // city; the tutorial level into the world map; the city part.
    static std::string SkipWholeFtue();
    static std::string SkipFirstSceneFtue();
    static std::string SkipFtueCityScene();

    // Registers the script with the start-up, which starts it once the
    // level and the player are ready.
    void Awake() override;
    void OnDestroy() override;
    // "m_steps": the script, an array of steps (TutorialStep).
    void Deserialize(platform::JsonReader& reader) override;

protected:
    platform::Routine StartInitRoutine() override;

private:
    platform::Routine RunStep(const TutorialStep& step);

    std::vector<TutorialStep> m_steps;
    int m_currentStep = -1;

    static inline platform::Ref<TutorialController> s_instance;
};

}  // namespace game
