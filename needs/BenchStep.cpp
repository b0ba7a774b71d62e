/*
 * Runs the bench interaction as a sequence step whose lifetime follows a crafting window. SetBench
 * and SetOwner must supply the definition and the owner's components before Start, which opens the
 * window and switches off the equipment layer and the input. Update then polls the window and ends
 * the step with Success once it is closed. End is the one place that undoes what Start did, guided
 * by two flags that record which switches were really thrown.
 */
#include "needs/BenchStep.h"

#include <vector>

#include "core/input/InputController.h"
#include "items/crafting/CraftingController.h"
#include "items/crafting/CraftingWindowOpenParam.h"
#include "items/definitions/BenchSO.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

void BenchStep::SetBench(const BenchSO* benchSO, std::string_view nameKey,
                         std::string_view benchId) {
    m_benchSO = benchSO;
    m_benchNameKey = nameKey;
    m_benchID = benchId;
}

void BenchStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    // These lookups may yield null, and later uses of the equipment and input references are
    // guarded, so an owner lacking either component can still run the step.
    m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
    m_inputController = owner->GetComponent<InputController>();
    const Survivor* survivor = owner->GetComponent<Survivor>();
    m_player = survivor != nullptr ? survivor->Player() : nullptr;
}

Window* BenchStep::CraftingWindow() const {
    return m_craftingWindow.Get();
}

bool BenchStep::IsLocalPlayer() const {
    const platform::GameObject* owner = Owner();
    const Survivor* survivor = owner != nullptr ? owner->GetComponent<Survivor>() : nullptr;
    return survivor != nullptr && survivor->IsLocalPlayer();
}

void BenchStep::Start() {
    SequenceStep::Start();
    // The flag is set only when the layer was really switched off, so End restores exactly what
    // this step changed, even when opening the window fails below.
    if (m_equipmentHelper && !m_layerOff) {
        m_equipmentHelper->ToggleEquipmentAnimatorLayer(false);
        m_layerOff = true;
    }
    bool opened = false;
    if (m_benchSO != nullptr) {
        std::string opener = m_benchID;
        if (m_benchSO->OutSideBench()) {
            const SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer();
            opener = main != nullptr ? main->PlayerId() : std::string();
        }
        const auto& custom = m_benchSO->CustomRecipes();
        const bool unrestricted = !custom.empty();
        std::vector<const CraftRecipeSO*> recipes(custom.begin(), custom.end());
        // A bench with its own recipes keeps them and is marked unrestricted. Without them and
        // without a crafting controller the list stays empty, and the window is still requested.
        if (!unrestricted) {
            if (const CraftingController* crafting = CraftingController::Instance())
                recipes = crafting->GetRecipesByBench(m_benchSO->ContainTypeTechnology());
        }
        const CraftingWindowOpenParam param(opener, m_benchNameKey, true, unrestricted,
                                            m_benchSO->OutSideBench());
        Window* window = nullptr;
        opened = WindowDirectory::OpenGeneralCraftingWindow(WindowOpenModes::Single,
                                                            std::move(recipes), param, window) &&
                 window != nullptr;
        // Stored even when opening failed, so that End with Error can close a window that was
        // returned and is open.
        m_craftingWindow = window;
    }
    if (!opened) {
        platform::Debug::LogError("[ERROR] Can't Open Crafting Window");
        End(SequenceEndModes::Error);
        return;
    }
    // Input goes off only after the window has opened; the failure path above returns before
    // reaching this.
    if (m_inputController && !m_inputOff) {
        m_inputController->ToggleInputExceptPauseButton(false);
        m_inputOff = true;
    }
}

void BenchStep::Update() {
    SequenceStep::Update();
    if (!IsRunning() || !IsLocalPlayer())
        return;
    const Window* window = m_craftingWindow.Get();
    // A null window counts as closed, so losing the window cannot leave the step running on the
    // local player's device.
    if (window == nullptr || !window->IsOpened())
        End(SequenceEndModes::Success);
}

void BenchStep::End(SequenceEndModes endMode) {
    Window* window = m_craftingWindow.Get();
    // Must come before the reference is reset below. Success leaves the window alone, since Update
    // reports it only once the window is gone or closed.
    if (endMode != SequenceEndModes::Success && window != nullptr && window->IsOpened())
        window->Close(WindowCloseModes::NonUserControlled);
    if (m_equipmentHelper && m_layerOff)
        m_equipmentHelper->ToggleEquipmentAnimatorLayer(true);
    // Clearing both flags makes a second End harmless to the switches: neither is turned on twice.
    m_layerOff = false;
    if (m_inputController && m_inputOff)
        m_inputController->ToggleInputExceptPauseButton(true);
    m_inputOff = false;
    m_craftingWindow.Reset();
    SequenceStep::End(endMode);
}

}  // namespace game
