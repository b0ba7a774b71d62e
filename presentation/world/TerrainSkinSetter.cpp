/*
 * Hands a scene's skin to the TerrainManager and switches the props that belong to it. Start,
 * later enablings and SetIsActive(true) all end in HandSkinToTerrain, which applies the skin at
 * once, so the latest call wins. SetIsActive may come before Start, which then shows the props and
 * applies the skin according to the stored state.
 */
#include "presentation/world/TerrainSkinSetter.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/world/TerrainManager.h"
#include "presentation/world/TerrainSkinSO.h"

namespace game {

REGISTER_COMPONENT(TerrainSkinSetter);

void TerrainSkinSetter::SetIsActive(bool value) {
    // Must precede the assignment below: OnEnable runs inside SetActive and still sees the old
    // state, so a setter that was inactive hands its skin over once, through OnSkinSet, not twice.
    if (value && !gameObject()->activeSelf())
        gameObject()->SetActive(true);
    m_isActive = value;
    OnSkinSet(value);
}

void TerrainSkinSetter::SetProps(platform::GameObject* props) {
    m_props = props;
}

// Deactivating only hides the props; the terrain keeps the skin until another is applied.
void TerrainSkinSetter::OnSkinSet(bool state) {
    if (platform::GameObject* props = m_props.Get())
        props->SetActive(state);
    if (state)
        HandSkinToTerrain();
}

void TerrainSkinSetter::OnEnable() {
    // The first enabling is Start's to handle, props and all.
    if (m_started && m_isActive)
        HandSkinToTerrain();
}

void TerrainSkinSetter::Start() {
    m_started = true;
    // Props given through SetProps win over the path, which is then not looked up.
    if (!m_props && !m_propsPath.empty()) {
        if (platform::Transform* found = transform()->Find(m_propsPath))
            m_props = found->gameObject();
        else
            platform::Debug::LogError("TerrainSkinSetter: no props at \"" + m_propsPath +
                                      "\" below " + gameObject()->name());
    }
    if (platform::GameObject* props = m_props.Get())
        props->SetActive(m_isActive);
    if (m_isActive)
        HandSkinToTerrain();
}

void TerrainSkinSetter::OnDestroy() {
    if (m_isActive)
        OnDestroyedWhileActive();
}

void TerrainSkinSetter::HandSkinToTerrain() {
    TerrainManager* terrain = TerrainManager::Instance();
    if (terrain == nullptr || m_skin == nullptr)
        return;
    terrain->SetSkin(m_skin);
    terrain->ApplySkin(false);
}

void TerrainSkinSetter::Deserialize(platform::JsonReader& reader) {
    std::string key;
    // An empty key counts as no skin and is not an error.
    if (reader.Optional("m_skin", key) && !key.empty()) {
        m_skin = platform::AssetDatabase::Load<TerrainSkinSO>(key, &reader.Errors());
        if (m_skin == nullptr)
            reader.Error("m_skin", "'" + key + "' is not a terrain skin");
    }
    reader.Optional("m_isActive", m_isActive);
    reader.Optional("m_propsPath", m_propsPath);
}

}  // namespace game
