#include "flow/BenchmarkCheck.h"

#include "platform/codec/JsonReader.h"
#include "platform/core/NetworkReachability.h"
#include "platform/io/SystemLanguage.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/widgets/VantorText.h"

namespace game {

REGISTER_COMPONENT(BenchmarkCheck);

void BenchmarkCheck::SetObjects(const std::vector<platform::GameObject*>& objects) {
    m_objects.assign(objects.begin(), objects.end());
}

void BenchmarkCheck::SetInternetParents(platform::GameObject* internetParent,
                                        platform::GameObject* noInternetParent) {
    m_internetParent = internetParent;
    m_noInternetParent = noInternetParent;
}

void BenchmarkCheck::BeginGame() {
    for (const auto& object : m_objects) {
        if (object)
            object->SetActive(true);
    }
}

namespace {

platform::Transform* FindBelow(const platform::Component& owner, const std::string& path,
                               std::string_view field) {
    platform::Transform* found = owner.transform()->Find(path);
    if (found == nullptr) {
        platform::Debug::LogError("[ERROR] " + owner.gameObject()->name() + ": no " +
                                  std::string(field) + " at '" + path + "'");
    }
    return found;
}

}  // namespace

void BenchmarkCheck::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_objects", m_objectPaths);
    reader.Optional("m_internetParent", m_internetParentPath);
    reader.Optional("m_noInternetParent", m_noInternetParentPath);
    reader.Optional("m_noInternetText", m_noInternetTextPath);
}

void BenchmarkCheck::ResolvePaths() {
    for (const std::string& path : m_objectPaths) {
        if (platform::Transform* t = FindBelow(*this, path, "m_objects"))
            m_objects.emplace_back(t->gameObject());
    }
    if (!m_internetParentPath.empty()) {
        if (platform::Transform* t = FindBelow(*this, m_internetParentPath, "m_internetParent"))
            m_internetParent = t->gameObject();
    }
    if (!m_noInternetParentPath.empty()) {
        if (platform::Transform* t = FindBelow(*this, m_noInternetParentPath, "m_noInternetParent"))
            m_noInternetParent = t->gameObject();
    }
    if (!m_noInternetTextPath.empty()) {
        if (platform::Transform* t = FindBelow(*this, m_noInternetTextPath, "m_noInternetText"))
            m_noInternetText = t->gameObject()->GetComponent<VantorText>();
    }
    m_objectPaths.clear();
}

void BenchmarkCheck::Awake() {
    ResolvePaths();
    if (platform::Network::internetReachability() != platform::NetworkReachability::NotReachable) {
        BeginGame();
        return;
    }
    if (m_noInternetParent)
        m_noInternetParent->SetActive(true);
    if (m_internetParent)
        m_internetParent->SetActive(false);
    if (m_noInternetText) {
        const bool spanish =
            platform::Device::systemLanguage() == platform::SystemLanguage::Spanish;
        m_noInternetText->SetText(spanish ? NO_INTERNET_TEXT_SPANISH : NO_INTERNET_TEXT);
    }
}

}  // namespace game
