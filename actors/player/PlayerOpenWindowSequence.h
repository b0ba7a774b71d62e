// Opens a screen (inventory, crafting, shop, survivors, party, quests and
// others) for the local player and holds the survivor still until that
// screen closes. The survivor's buttons and the HUD ask for it by window type.
#pragma once

#include <memory>

#include "actors/sequences/Sequence.h"
#include "ui/windows/WindowParameters.h"
#include "ui/windows/WindowTypes.h"

namespace game {

class BaseMovementController;
class InputController;
class Survivor;
class Window;

class PlayerOpenWindowSequenceParam : public SequenceParam {
public:
    explicit PlayerOpenWindowSequenceParam(
        SequenceTypes sequenceType = SequenceTypes::PlayerOpenWindow)
        : SequenceParam(sequenceType) {}

    WindowTypes WindowType = WindowTypes::None;
    // Handed to the window by the openers that take a table.
    WindowParametersPtr WindowParams;

    void Recycle(bool recycleAll) override;
};

// Ends with Success once its window is no longer open.
class WindowOpenedStep : public SequenceStep<PlayerOpenWindowSequenceParam> {
public:
    void SetWindow(Window* openedWindow);
    Window* GetWindow() const;
    // Without a window: logged, and the step ends with Error.
    void Start() override;
    void Update() override;

private:
    platform::Ref<Window> m_window;
};

// State block: the generic bytes only. A remote copy opens nothing and locks
// nothing.
class PlayerOpenWindowSequence : public Sequence<PlayerOpenWindowSequenceParam> {
public:
    void SetOwner(platform::GameObject* owner) override;
    void Play(int sequencePlayId, std::shared_ptr<PlayerOpenWindowSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // Holds the body still while letting it fall.
    void Update() override;
    // Ends the sequence with the step's mode.
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override;
    void End(SequenceEndModes endMode) override;
    void RegisterSteps() override { RegisterStep(m_windowOpenedStep); }

    WindowOpenedStep& OpenedStep() { return m_windowOpenedStep; }

private:
    // The window of that type opened in Single mode; false when it did not open.
    bool OpenWindow(const PlayerOpenWindowSequenceParam& param, Window*& window) const;

    WindowOpenedStep m_windowOpenedStep;
    platform::Ref<BaseMovementController> m_baseMovementController;
    platform::Ref<InputController> m_inputController;
    platform::Ref<Survivor> m_survivor;
    // What Play took, so End gives back exactly that.
    bool m_locked = false;
};

}  // namespace game
