// Drives a throw animation with two timed callbacks: the object leaves the
// hand at a set share of the animation, and the end of the animation (the
// reload) is reported. It never stops by itself: the throw step stops it.
#pragma once

#include <functional>

#include "actors/actions/GenericActionController.h"
#include "core/timing/Timer.h"

namespace game {

class EquipmentHelper;
class ThrowableObject;

class ThrowObjectActionParameter : public ActionControllerParameter {
public:
    platform::Ref<game::ThrowableObject> ThrowableObject;

    void Recycle(bool /*recycleAll*/) override {}
};

class ThrowObjectAction : public GenericActionController<ThrowObjectActionParameter> {
public:
    void Play(ActionControllerPlayer* player, const ThrowObjectActionParameter& parameter) override;

    // Plays the weapon's throw state and times the throw. A throw still under
    // way whose object has not left the hand hears false first.
    void ThrowObject(float animTime, std::function<void(bool)> onThrowOut,
                     std::function<void()> onEndAnimReload);
    // The object leaves the hand: the throw-out callback hears `success` once.
    void ThrowEvent(bool success);
    void ReloadEndEvent();

    // Clears the throw and forgets the weapon and callbacks, then the generic stop.
    void Stop(bool cancelled) override;
    void Update() override;

    // Fields: "m_progressToSyncThrowObject".
    void Deserialize(platform::JsonReader& reader) override;

private:
    float m_progressToSyncThrowObject = 0.2f;
    platform::Ref<game::ThrowableObject> m_throwableObject;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    bool m_throwing = false;
    bool m_objectThrown = false;
    std::function<void(bool)> m_onThrowOut;
    std::function<void()> m_onEndAnimReload;
    Timer m_timer;
};

}  // namespace game
