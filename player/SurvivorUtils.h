// Helpers that change a survivor's or creature's state the same way on every
// device of a realtime match: outside a match at once, inside it through the
// device that manages the entity.
#pragma once

namespace platform {
class Transform;
}  // namespace platform

namespace game {

class DamageTarget;

class SurvivorUtils {
public:
    SurvivorUtils() = delete;

    // Sets the target's health to `quantity`, clamped to its maximum.
    // TODO: in a realtime match only the managing device will send the
    // health-override packet (entity id, quantity, revive flag) instead.
    static void OnlineOverrideHealth(DamageTarget& damageTarget, float quantity, bool isRevive);

    // Moves the objects of the model under `parent` (the parent included) to
    // the "Player Inventory" layer, which the window's background camera
    // draws, or back to the "Survivor" layer; objects on layer 4 and sprite
    // objects keep theirs. Nothing for a null parent or an unnamed layer.
    static void SetupInventoryLayers(bool toggle, platform::Transform* parent);
};

}  // namespace game
