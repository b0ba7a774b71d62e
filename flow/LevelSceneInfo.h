// The texts and picture of a scene as the loading screen shows them: the
// level's name, description and kind as localization keys, the background
// picture among the built-in resources, and whether the difficulty shows.
#pragma once

#include <string>
#include <utility>

#include "platform/codec/JsonReader.h"

namespace game {

// Header only, so that the mission definitions, which the flow library builds
// on, hold one by value without linking flow.
class LevelSceneInfo {
public:
    const std::string& LevelNameKey() const { return m_levelNameKey; }
    void SetLevelNameKey(std::string key) { m_levelNameKey = std::move(key); }
    const std::string& SceneDesc() const { return m_sceneDesc; }
    void SetSceneDesc(std::string key) { m_sceneDesc = std::move(key); }
    // Empty means the generic loading background.
    const std::string& SceneImagePath() const { return m_sceneImagePath; }
    void SetSceneImagePath(std::string path) { m_sceneImagePath = std::move(path); }
    const std::string& LevelType() const { return m_levelType; }
    void SetLevelType(std::string key) { m_levelType = std::move(key); }
    bool ShowDifficulty() const { return m_showDifficulty; }
    void SetShowDifficulty(bool show) { m_showDifficulty = show; }

    // "m_levelNameKey", "m_sceneDesc", "m_sceneImagePath", "m_levelType",
    // "m_showDifficulty", all optional.
    void Read(platform::JsonReader& reader) {
        reader.Optional("m_levelNameKey", m_levelNameKey);
        reader.Optional("m_sceneDesc", m_sceneDesc);
        reader.Optional("m_sceneImagePath", m_sceneImagePath);
        reader.Optional("m_levelType", m_levelType);
        reader.Optional("m_showDifficulty", m_showDifficulty);
    }

private:
    std::string m_levelNameKey;
    std::string m_sceneDesc;
    std::string m_sceneImagePath;
    std::string m_levelType;
    bool m_showDifficulty = true;
};

}  // namespace game
