// The contextual target of the bench a city building houses: the survivor's
// bench button at the building opens the crafting window of that building's
// bench, titled and filtered by what GetBenchInfo tells.
#pragma once

#include <string>

#include "items/definitions/ItemEnums.h"
#include "needs/IContextualActionTarget.h"
#include "platform/object/Component.h"

namespace game {

class BuildingSO;

class BuildingBenchContextualTarget : public platform::Component,
                                      public IContextualActionTarget,
                                      public ICustomContextualShowFloatingPolicy {
public:
    // What the crafting window of the bench shows.
    struct BenchInfo {
        // The bench's name key; the building's when its bench has none.
        std::string m_nameKey;
        // The technology whose recipes the bench crafts.
        TechnologyTypes m_technology = TechnologyTypes::None;
    };

    // Empty and None without a building definition.
    BenchInfo GetBenchInfo() const;

    // The building whose bench this is; null until set.
    const BuildingSO* GetBuildingSO() const { return m_buildingSO; }
    void SetBuildingSO(const BuildingSO* building) { m_buildingSO = building; }

    // ---- IContextualActionTarget: usable while active with a building.
    bool CanBeInteracted(const ContextualActionUser* user) const override;
    const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* who) override;
    bool BindWithContextualActionSource(ContextualActionTypes type) const override {
        return type == ContextualActionTypes::Bench;
    }
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/) override {}
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool /*success*/) override {}
    void ReadyToStartInteraction(ContextualActionSource* /*source*/,
                                 ContextualActionUser* /*user*/) override {}

    // The bench's icon floats only over a bench the user may use now.
    bool CanShowFloatingIcon(const ContextualActionUser* user) const override {
        return CanBeInteracted(user);
    }

    // "m_buildingSO" (optional): the key of a building definition.
    void Deserialize(platform::JsonReader& reader) override;

private:
    const BuildingSO* m_buildingSO = nullptr;
};

}  // namespace game
