// The vital needs of one actor: advances them every frame in scaled time and
// is the single entry point through which the rest of the game reads, fills,
// refills, pauses and resets them by type. The player's controller is bound
// to the needs record of its save, so the saved values are the live values.
#pragma once

#include <memory>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "needs/NeedsTypes.h"
#include "needs/VitalState.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class ActorStatModule;
class VitalStatesData;
struct VitalStateConsumable;

class VitalStatesController : public platform::Component, public IRecyclable {
public:
    // Makes every need live (each at its maximum, status Normal, paused
    // unless it starts by itself); logs "Physiologic needs is already
    // initialized." when it already was, and carries on.
    void Initialize();
    // Initialize, then binds each need to the record's entry of its type (the
    // first one; the saved value becomes the live value) or appends the
    // need's own entry to the record. A null record changes nothing and
    // leaves the controller uninitialised.
    void Initialize(VitalStatesData* data);
    bool Initialized() const { return m_initialized; }

    // The last need of that type; null, with the warning "The type {0} do not
    // exist.", when the actor has none.
    VitalState* GetVitalState(VitalStateTypes type) const;
    const std::vector<std::unique_ptr<VitalState>>& GetAllVitalStates() const {
        return m_vitalStates;
    }
    const std::vector<std::unique_ptr<VitalState>>& VitalStates() const { return m_vitalStates; }
    // The actor's needs, set up with the actor before anything reads them:
    // callers may keep a need while the controller lives.
    void SetVitalStates(std::vector<std::unique_ptr<VitalState>> vitalStates) {
        m_vitalStates = std::move(vitalStates);
    }

    // Adds the value (or the consumable's) to the need and raises
    // VitalStateStatusObjectConsumed; an absent need logs "Vital state is
    // null" and changes nothing.
    void AddValueToVitalState(VitalStateTypes type, float value);
    void AddValueToVitalState(const VitalStateConsumable& consumable);
    // Sets the need to max x progress and raises VitalStateStatusObjectConsumed.
    void RefillValueToVitalState(VitalStateTypes type, float progress);
    void SetMultiplierRatioPerSecond(VitalStateTypes type, float multiplier);

    // While set no need moves with time; behaviours that hold the survivor
    // (the intro, death) set it.
    void PauseAll(bool pause) { m_generalPause = pause; }
    bool GeneralPause() const { return m_generalPause; }
    void SetPause(bool pause) { PauseAll(pause); }
    bool Pause() const { return m_generalPause; }
    // That need's own pause; a missing need is logged and changes nothing.
    void PauseVitalStates(VitalStateTypes type, bool pause);

    // The need back to its initial state with the stat module's modifiers
    // swapped, then VitalStateStatusUpdated so the listener swaps the
    // condition; nothing for an absent need.
    void ResetVitalState(VitalStateTypes type);
    void ResetVitalState(VitalState* need);
    // Every need re-initialised and evaluated (and its modifiers reset when
    // asked); the controller is left uninitialised.
    void ResetValues(bool applyModifiers);
    void ResetValuesWithInit();

    // Raises VitalStateStatusUpdated; a need calls it when its status changed.
    void VitalStateStatusUpdate(VitalState* need);

    // A need's status changed, or a need was reset.
    platform::Event<VitalState*> VitalStateStatusUpdated;
    // A value was added to a need or a need was refilled through here.
    platform::Event<VitalState*> VitalStateStatusObjectConsumed;

    // The actor's stats, taken from the same object at creation; may be null.
    ActorStatModule* StatModule() const;

    // Keeps the state.
    void Recycle(bool /*recycleAll*/) override {}

    void Awake() override;
    // The frame step: while initialised and not paused as a whole, every need
    // takes the frame's scaled delta time (0 while the game is paused).
    void Update() override;
    // "m_vitalStates": the needs, each { "m_vitalStateSO": definition key,
    // "m_autoStartTimer": bool (true unless set) }. A need whose definition
    // is missing is reported and left out.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The creation step: takes the stat module of the same object.
    virtual void OnCreated();

private:
    std::vector<std::unique_ptr<VitalState>> m_vitalStates;
    platform::Ref<ActorStatModule> m_actorStatModule;
    bool m_generalPause = false;
    // The delta time of the current frame's step; 0 between frames.
    float m_time = 0.0f;
    bool m_initialized = false;
};

}  // namespace game
