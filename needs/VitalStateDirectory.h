// The definitions of the vital needs and the single directory that finds the
// definition of a need type. So far a definition carries its type and icon.
#pragma once

#include <string>
#include <vector>

#include "needs/NeedsTypes.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class VitalStateSO : public platform::ScriptableObject {
public:
    // TODO: the range, the limit statuses and the thresholds, once needs
    // have definitions that read them (VitalState, needs/).
    void Deserialize(platform::JsonReader& reader) override;

    VitalStateTypes m_vitalStateType = VitalStateTypes::None;
    // Sprite key; "" for none.
    std::string m_icon;
};

class VitalStateDirectory : public platform::Component {
public:
    // The registered directory, or null.
    static VitalStateDirectory* Instance() { return s_instance.Get(); }
    // The first definition of the type, or null.
    const VitalStateSO* GetVitalStateSO(VitalStateTypes type) const;

    void SetVitalStates(std::vector<const VitalStateSO*> vitalStates) {
        m_vitalStates = std::move(vitalStates);
    }

    // Registers this directory unless one is registered.
    void Awake() override;
    void OnDestroy() override;
    // "m_vitalStates": definition keys, optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<const VitalStateSO*> m_vitalStates;

    static inline platform::Ref<VitalStateDirectory> s_instance;
};

}  // namespace game
