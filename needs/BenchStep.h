// Using a bench or a camp fire: the crafting window of the bench's recipes
// opens, and the step lasts as long as that window stays open.
#pragma once

#include <string>
#include <string_view>

#include "actors/sequences/Sequence.h"
#include "needs/ContextualActionSequenceParam.h"

namespace game {

class BenchSO;
class EquipmentHelper;
class InputController;
class SurvivorPlayer;
class Window;

class BenchStep : public SequenceStep<ContextualActionSequenceParam> {
public:
    // From the start check: the bench definition, the window title's key and
    // the crafting id of the bench's record (empty for none).
    void SetBench(const BenchSO* benchSO, std::string_view nameKey, std::string_view benchId);
    // Only the title's key.
    void SetName(std::string_view nameKey) { m_benchNameKey = nameKey; }

    // The owner's equipment, its survivor's player and its input.
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    // Opens the crafting window in Single mode: the main local player opens
    // an outside bench, the bench's record any other; the definition's own
    // recipes (unrestricted) or else the crafting controller's recipes of
    // its technology. A window that cannot open ends the step with Error.
    // Every input but pause goes off while it is open.
    void Start() override;
    // On the local player's device, once the window has been closed: Success.
    void Update() override;
    // A step ended any other way than Success closes its window itself;
    // equipment layer and input come back.
    void End(SequenceEndModes endMode) override;

    const BenchSO* Bench() const { return m_benchSO; }
    const std::string& BenchNameKey() const { return m_benchNameKey; }
    const std::string& BenchId() const { return m_benchID; }
    Window* CraftingWindow() const;

private:
    bool IsLocalPlayer() const;

    platform::Ref<Window> m_craftingWindow;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<SurvivorPlayer> m_player;
    platform::Ref<InputController> m_inputController;
    const BenchSO* m_benchSO = nullptr;
    std::string m_benchNameKey;
    std::string m_benchID;
    bool m_inputOff = false;
    bool m_layerOff = false;
};

}  // namespace game
