#include "presentation/render/BlobShadow.h"

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/render/BlobShadowManager.h"
#include "presentation/world/GroundRaycaster.h"

namespace game {

REGISTER_COMPONENT(BlobShadow);

void BlobShadow::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_isActive", m_isActive);
    reader.Optional("m_fadeDist", m_fadeDist);
    reader.Optional("m_scaleFactor", m_scaleFactor);
    reader.Optional("m_verticalThreshold", m_verticalThreshold);
    reader.Optional("m_submergeDist", m_submergeDist);
    reader.Optional("m_submergeScale", m_submergeScale);
    reader.Optional("m_submergeThreshold", m_submergeThreshold);
    reader.Optional("m_alpha", m_alpha);
    reader.Optional("m_overrideRoot", m_overrideRoot);
    reader.Optional("m_relativeRotation", m_relativeRotation);
    m_hasRootPath = reader.Optional("m_rootTransform", m_rootPath);
    m_hasRaycasterPath = reader.Optional("m_raycaster", m_raycasterPath);
}

void BlobShadow::Awake() {
    platform::Transform* root = transform()->root();
    const auto find = [&](const std::string& path) {
        platform::Transform* found = path.empty() ? root : root->Find(path);
        if (found == nullptr)
            platform::Debug::LogError("[ERROR] " + gameObject()->name() + ": no object at '" +
                                      path + "' for its blob shadow");
        return found;
    };
    if (m_hasRootPath)
        m_rootTransform = find(m_rootPath);
    if (m_hasRaycasterPath) {
        if (platform::Transform* t = find(m_raycasterPath)) {
            m_raycaster = t->gameObject()->GetComponent<GroundRaycaster>();
            if (!m_raycaster)
                platform::Debug::LogError("[ERROR] " + gameObject()->name() +
                                          ": no ground probe at '" + m_raycasterPath + "'");
        }
    }
}

GroundRaycaster* BlobShadow::Raycaster() const {
    return m_raycaster.Get();
}

void BlobShadow::SetRaycaster(GroundRaycaster* raycaster) {
    m_raycaster = raycaster;
    m_hasRaycaster = raycaster != nullptr;
}

float BlobShadow::EulerY() const {
    if (m_overrideRoot) {
        const platform::Transform* root = m_rootTransform.Get();
        return (root != nullptr ? root->eulerAngles().y : 0.0f) + m_relativeRotation;
    }
    const platform::Transform* own = m_transform.Get();
    return own != nullptr ? own->eulerAngles().y : transform()->eulerAngles().y;
}

void BlobShadow::OnEnable() {
    Register();
}

void BlobShadow::Start() {
    m_transform = transform();
    m_hasRaycaster = static_cast<bool>(m_raycaster);
    Deregister();
    Register();
}

void BlobShadow::OnDisable() {
    Deregister();
}

void BlobShadow::OnDestroy() {
    Deregister();
}

void BlobShadow::Register() {
    BlobShadowManager* manager = BlobShadowManager::Instance();
    if (m_isRegistered || manager == nullptr)
        return;
    manager->Register(this);
}

void BlobShadow::Deregister() {
    if (BlobShadowManager* manager = BlobShadowManager::Instance())
        manager->Deregister(this);
}

}  // namespace game
