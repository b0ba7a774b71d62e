// The scene's directory of vital need definitions: finds the definition of a
// need type for item tooltips and the loading screen.
#pragma once

#include <string>
#include <vector>

#include "needs/NeedsTypes.h"
#include "needs/VitalStateSO.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class VitalStateDirectory : public platform::Component {
public:
    // The first directory created in the scene (a later one does not replace
    // it), or null once that one is destroyed.
    static VitalStateDirectory* Instance() { return s_instance.Get(); }
    // The first definition of the type, or null.
    const VitalStateSO* GetVitalStateSO(VitalStateTypes type) const;

    void SetVitalStates(std::vector<const VitalStateSO*> vitalStates) {
        m_vitalStates = std::move(vitalStates);
    }

    // Registers this directory unless one is registered.
    void Awake() override;
    void OnDestroy() override;
    // "m_vitalStatesSO": definition keys, optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<const VitalStateSO*> m_vitalStates;

    static inline platform::Ref<VitalStateDirectory> s_instance;
};

}  // namespace game
