#include "world_map/LevelDifficultyUI.h"

#include <algorithm>
#include <memory>

#include "city_survivors/ColorPaletteSO.h"
#include "creatures/EnemyLevelDefinitionSO.h"
#include "flow/LevelConfigAsset.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "save/ProgressRecords.h"
#include "ui/widgets/WidgetPaths.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_COMPONENT(LevelDifficultyUI);

void LevelDifficultyUI::Initialize(SurvivorPlayer* survivorPlayer,
                                   const MissionConfig* missionConfig) {
    ResolveBlocks();
    if (survivorPlayer == nullptr || missionConfig == nullptr || !missionConfig->IsValid()) {
        Hide();
        return;
    }
    const LevelConfigAsset* level = CurrentLevelConfig(*survivorPlayer, *missionConfig);
    if (level == nullptr || level->EnemyDensity() <= 0) {
        Hide();
        return;
    }

    // A level's own difficulty setting is a fixed level: the creatures of
    // the level read it as such.
    m_difficulty = EnemyLevelDefinitionSO::GetRelativeDifficulty(
        survivorPlayer->EquipmentAndBagLevel(),
        static_cast<float>(level->DifficultyLevel().m_levelValue));
    const ItemDatabase* database = ItemDatabase::Instance();
    const ColorPaletteSO* colors = database != nullptr ? database->GameColors() : nullptr;

    gameObject()->SetActive(true);
    m_shownBlocks = 0;
    for (const auto& ref : m_blocks) {
        platform::Image* block = ref.Get();
        if (block == nullptr)
            continue;
        const bool shown = m_shownBlocks < level->EnemyDensity();
        block->gameObject()->SetActive(shown);
        if (!shown)
            continue;
        ++m_shownBlocks;
        if (colors != nullptr)
            block->SetColor(colors->GetLevelDifficultyColor(m_difficulty));
    }
}

const LevelConfigAsset* LevelDifficultyUI::CurrentLevelConfig(SurvivorPlayer& survivorPlayer,
                                                              const MissionConfig& missionConfig) {
    // The city and the world map have no levels: no bar, and nothing to log.
    if (!missionConfig.HasLevelConfigAssets())
        return nullptr;
    int levelIndex = 0;
    std::shared_ptr<MissionData> data;
    if (survivorPlayer.UserMissions().GetOrCreateMissionData(missionConfig.m_missionId, data,
                                                             false) &&
        data != nullptr)
        levelIndex = data->CurrentLevelIndex();
    platform::AssetReference reference;
    if (!missionConfig.GetLevelConfigAsset(levelIndex, reference))
        return nullptr;
    const LevelConfigAsset* level =
        platform::AssetDatabase::Load<LevelConfigAsset>(reference.RuntimeKey());
    if (level == nullptr)
        platform::Debug::LogError("[ERROR] Error loading level config in address: " +
                                  reference.RuntimeKey());
    return level;
}

void LevelDifficultyUI::Hide() {
    m_shownBlocks = 0;
    gameObject()->SetActive(false);
}

void LevelDifficultyUI::SetBlocks(const std::vector<platform::Image*>& blocks) {
    m_blocks.assign(blocks.begin(), blocks.end());
    m_blockPaths.clear();
}

void LevelDifficultyUI::ResolveBlocks() {
    for (const std::string& path : m_blockPaths) {
        if (auto* block = FindWidgetPart<platform::Image>(*this, path, "m_blocks"))
            m_blocks.emplace_back(block);
    }
    m_blockPaths.clear();
}

void LevelDifficultyUI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_blocks", m_blockPaths);
}

void LevelDifficultyUI::Awake() {
    ResolveBlocks();
}

}  // namespace game
