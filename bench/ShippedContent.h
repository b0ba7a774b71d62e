// The folders `survivor run` points the game at, for benches that start the
// shipped game: the shipped content and a data folder of the bench's own;
// and when such a start has reached live gameplay.
#pragma once

#include <filesystem>

#include "flow/LevelInitBootstrap.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/io/Application.h"
#include "platform/physics/LayerSettings.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/RemoteConfig.h"

namespace bench {

inline void PointAtShippedContent(const std::filesystem::path& assets,
                                  const std::filesystem::path& data) {
    platform::Application::SetDataPath(assets);
    platform::Application::SetPersistentDataPath(data);
    platform::SceneManager::SetScenesFolder(assets / "scenes");
    platform::ObjectTemplate::SetTemplatesFolder(assets / "templates");
    platform::AssetDatabase::SetDefinitionsFolder(assets / "definitions");
    platform::AnimatorController::SetFolder(assets / "controllers");
    // The empty tester list the runner publishes: the analytics start-up
    // then tells the start a normal device at once.
    platform::RemoteConfig::LoadPublishedValues(assets / "config" / "RemoteConfig.json");
    platform::LayerSettings::Load(assets / "config" / "Layers.json");
}

// The runner's frame, and the longest a first start may take: two minutes
// of game time.
inline constexpr float kShippedStep = 1.0f / 60.0f;
inline constexpr int kStartFrameLimit = 60 * 120;

// Live gameplay in the tutorial level: "FTUE Level" active and its level
// bootstrap finished.
inline bool InTutorialGameplay() {
    const game::LevelInitBootstrap* level = game::LevelInitBootstrap::Active();
    return platform::SceneManager::GetActiveScene().name() == "FTUE Level" && level != nullptr &&
           level->HasFinished();
}

}  // namespace bench
