// One terrain skin of a scene (summer, winter, night...): while its setter is
// active the skin is the terrain's, and the setter's own props (snow piles,
// night lamps) are shown. Scenes carry one object per skin; the day and night
// manager and the developer options pick one.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class TerrainSkinSO;

class TerrainSkinSetter : public platform::Component {
public:
    bool IsActive() const { return m_isActive; }
    // Activating also activates the setter's object when it is inactive;
    // either way the state is stored and OnSkinSet runs.
    void SetIsActive(bool value);

    const TerrainSkinSO* Skin() const { return m_skin; }
    void SetSkin(const TerrainSkinSO* skin) { m_skin = skin; }
    platform::GameObject* Props() const { return m_props.Get(); }
    void SetProps(platform::GameObject* props);

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    // Fields, all optional: "m_skin" (a skin's key, "skins/Night"),
    // "m_isActive", "m_propsPath" (the props' object below the setter).
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // Shows the props exactly while active; an activated setter makes its
    // skin the terrain's.
    virtual void OnSkinSet(bool state);
    // An active setter is being destroyed; nothing here.
    virtual void OnDestroyedWhileActive() {}

private:
    void HandSkinToTerrain();

    const TerrainSkinSO* m_skin = nullptr;
    bool m_isActive = true;
    platform::Ref<platform::GameObject> m_props;
    std::string m_propsPath;
    bool m_started = false;
};

}  // namespace game
