#include "platform/assets/AssetReference.h"

namespace platform {

bool AssetReference::IsTemplate() const {
    return m_key.starts_with(kTemplatePrefix);
}

std::string_view AssetReference::TemplateId() const {
    if (!IsTemplate())
        return {};
    return std::string_view(m_key).substr(kTemplatePrefix.size());
}

bool AssetReference::IsValidKey(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.find("..") != std::string_view::npos)
        return false;
    for (const char c : key) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '/' ||
                             c == ' ' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

}  // namespace platform
