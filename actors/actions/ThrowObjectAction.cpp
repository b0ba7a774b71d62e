#include "actors/actions/ThrowObjectAction.h"

#include "combat/ThrowableObject.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"

namespace game {

REGISTER_COMPONENT(ThrowObjectAction);

void ThrowObjectAction::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_progressToSyncThrowObject", m_progressToSyncThrowObject);
}

void ThrowObjectAction::Play(ActionControllerPlayer* player,
                             const ThrowObjectActionParameter& parameter) {
    GenericActionController::Play(player, parameter);
    m_throwableObject = parameter.ThrowableObject;
    m_equipmentHelper = parameter.Executer->GetComponent<EquipmentHelper>();
}

void ThrowObjectAction::ThrowObject(float animTime, std::function<void(bool)> onThrowOut,
                                    std::function<void()> onEndAnimReload) {
    if (m_throwing && m_onThrowOut) {
        auto previous = std::move(m_onThrowOut);
        m_onThrowOut = nullptr;
        previous(false);
    }
    EquipmentHelper* equipment = m_equipmentHelper.Get();
    HumanAnimatorHelper* helper = equipment != nullptr ? equipment->AnimatorHelper() : nullptr;
    if (helper != nullptr && m_throwableObject)
        helper->PlayThrowWeaponAnim(m_throwableObject->m_throwStateName);
    m_timer.SetTime(animTime);
    m_throwing = true;
    // A new throw starts in the hand, also when the last one had left it.
    m_objectThrown = false;
    m_onThrowOut = std::move(onThrowOut);
    m_onEndAnimReload = std::move(onEndAnimReload);
}

void ThrowObjectAction::ThrowEvent(bool success) {
    m_objectThrown = true;
    if (m_onThrowOut) {
        auto callback = std::move(m_onThrowOut);
        m_onThrowOut = nullptr;
        callback(success);
    }
}

void ThrowObjectAction::ReloadEndEvent() {
    m_throwing = false;
    m_objectThrown = false;
    if (m_onEndAnimReload)
        m_onEndAnimReload();
}

void ThrowObjectAction::Update() {
    if (!m_throwing)
        return;
    if (!m_objectThrown && m_timer.GetProgress() >= m_progressToSyncThrowObject)
        ThrowEvent(true);
    if (m_timer.HasFinished()) {
        m_throwing = false;
        m_objectThrown = false;
        if (m_onEndAnimReload)
            m_onEndAnimReload();
    }
    m_timer.Update(platform::Time::deltaTime());
}

void ThrowObjectAction::Stop(bool cancelled) {
    if (!IsRunning())
        return;
    m_throwing = false;
    m_objectThrown = false;
    m_throwableObject.Reset();
    m_equipmentHelper.Reset();
    m_onThrowOut = nullptr;
    m_onEndAnimReload = nullptr;
    GenericActionController::Stop(cancelled);
}

}  // namespace game
