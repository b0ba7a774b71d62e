// The spawn point of a tree, rock or pickup: when a survivor comes near, it
// adopts the live networked gather source of its local id or creates one,
// and counts as used up once the source's interaction was completed.
#pragma once

#include "creatures/BaseSpawnPoint.h"
#include "platform/object/Object.h"

namespace game {

class BaseGatherSource;
class InitBootstrap;

class GatherSourceSpawnPoint : public BaseSpawnPoint {
public:
    // Remembers the level state; a used-up point sets its error and stays
    // idle. Otherwise, with a survivor near and the source neither out nor
    // being created, adopts or creates it.
    void SpawnPointTriggered(const Survivors& nearSurvivors,
                             LevelConfigData* levelConfigData) override;
    // The live source's own flag while it is out; else the saved record of
    // the local id: completed interaction (no record: not used up).
    bool IsConsumed(LevelConfigData* levelConfigData) override;
    // The source exists and is active.
    bool InUse() const override;
    // Resources and gather sources.
    bool IsCompatibleWithItem(const GameItemSO* spawnItem) const override;
    // Deactivates the point, then recycles the source.
    void DisableSpawnPoint() override;
    // Once a trigger remembered the level state: used up, or inside a near
    // zone, or after a failed creation.
    bool IgnoreForAutoplay() const override;

    // The cached used-up answer (false before the first trigger).
    bool IsConsumedLocal() const;
    bool HasError() const { return m_error; }
    BaseGatherSource* GatherSource() const;

private:
    void CreateGatherSource();
    // The bootstrap's completion: a failure sets the error.
    void GatherSourceCreated(bool success, InitBootstrap* bootstrap);
    bool ConsumedIn(const LevelConfigData* levelConfigData) const;

    platform::Ref<BaseGatherSource> m_gatherSource;
    bool m_error = false;
    // The level state of the last trigger; not owned (the level's).
    LevelConfigData* m_lastLevelConfig = nullptr;
    bool m_hasLastLevelConfig = false;
    mutable bool m_isConsumedLocal = false;
};

}  // namespace game
