// A plain chest: the target of a Loot source that is always open to
// everyone and carries its inventory and the sprite its window shows.
#pragma once

#include <string>

#include "core/errors/ErrorRegistry.h"
#include "needs/IContextualActionTarget.h"
#include "platform/object/Component.h"

namespace game {

class Inventory;

class Chest : public platform::Component, public IContextualActionTarget {
public:
    void Initialize(Inventory* inventory) { m_inventory = inventory; }
    // Not owned; null before Initialize.
    Inventory* GetInventory() const { return m_inventory; }
    const std::string& ChestSprite() const { return m_chestSprite; }

    bool CanBeInteracted(const ContextualActionUser* /*user*/) const override { return true; }
    const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* /*who*/) override {
        return ErrorRegistry::NO_ERRORS();
    }
    bool BindWithContextualActionSource(ContextualActionTypes type) const override {
        return type == ContextualActionTypes::Loot;
    }
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/) override {}
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool /*success*/) override {}
    void ReadyToStartInteraction(ContextualActionSource* /*source*/,
                                 ContextualActionUser* /*user*/) override {}

    // Field "m_chestSprite", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    Inventory* m_inventory = nullptr;
    std::string m_chestSprite;
};

}  // namespace game
