// Buttons for trying the scene changes: travel to a mission for free, reload
// the current scene (whole or through a partial loading that waits), and the
// game controller's own loads. The first tester lives for the whole run; a
// later one removes its object.
#pragma once

#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class GenericDataContainer;
class MissionConfig;

class LoadingTester : public platform::Component {
public:
    LoadingTester();
    ~LoadingTester() override;

    // The tester kept across scene loads, or null.
    static LoadingTester* Tester() { return m_tester.Get(); }

    // The mission manager's travel to the mission, without a vehicle and
    // without paying its cost; nothing without a mission or a manager.
    void LoadMission(const MissionConfig* mission);
    // Remembers the active scene's name and, inside a mission level, the
    // running mission's id and record (no vehicle); then a partial loading
    // starts, or the remembered scene loads whole with that data.
    void ReloadScene(bool isPartial);
    // Hands the remembered scene and data to a partial loading that waits.
    void ContinuePartialLoading();
    void LoadWorldMap();
    void LoadCity();
    // The game controller's user-changed handler.
    void ResetGame();

    const std::string& PreviousSceneName() const { return m_previousSceneName; }
    const GenericDataContainer* PreviousDataContainer() const {
        return m_previousDataContainer.get();
    }

    void Awake() override;
    void OnDestroy() override;

private:
    std::string m_previousSceneName;
    std::unique_ptr<GenericDataContainer> m_previousDataContainer;
    static inline platform::Ref<LoadingTester> m_tester;
};

}  // namespace game
