/*
 * Keeps a banner's text and background in step with the host type of the online session.
 * Deserialize and Awake run the same part list, first to read it and then to resolve it, so both
 * widgets must be resolved before Start draws. Start forces one refresh, so the banner is right
 * even without a session; after that, Update polls each frame and redraws only when a ready
 * session reports another host type.
 */
#include "devtools/debug/DebugDetails.h"

#include "devtools/VantorDebug.h"
#include "online/NakamaSessionManager.h"
#include "platform/io/Application.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace game {

REGISTER_COMPONENT(DebugDetails);

std::string DebugDetails::BannerText(HostType hostType) {
    // Parts join in a fixed order: with the debug switch on, a development host and version 1.2,
    // the result is "Debug: ON, Server: DEV, v1.2".
    std::string text;
    if (VantorDebug::IsDebug())
        text += "Debug: ON, ";
    if (hostType == HostType::LocalHost)
        text += "Server: LOCAL, ";
    else if (hostType == HostType::Development)
        text += "Server: DEV, ";
    return text + "v" + platform::Application::version();
}

bool DebugDetails::BannerVisible(HostType hostType) {
    return hostType == HostType::LocalHost || hostType == HostType::Development ||
           VantorDebug::IsDebug();
}

void DebugDetails::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

void DebugDetails::Awake() {
    ForEachPart(PartResolver(*this));
}

void DebugDetails::Start() {
    Refresh(true);
}

void DebugDetails::Update() {
    Refresh(false);
}

void DebugDetails::Refresh(bool force) {
    if (NakamaSessionManager::IsReady()) {
        const NakamaSessionManager* session = NakamaSessionManager::Instance();
        // A ready session without an instance keeps the last host type, so a forced refresh still
        // has a value to draw.
        const HostType current = session != nullptr ? session->GetHostType() : m_hostType;
        if (current == m_hostType && !force)
            return;
        m_hostType = current;
    } else if (!force) {
        return;
    }
    const bool visible = BannerVisible(m_hostType);
    platform::Text* text = m_text.Get();
    platform::Image* background = m_bkg.Get();
    if (text != nullptr)
        text->SetEnabled(visible);
    if (background != nullptr)
        background->SetEnabled(visible);
    // The text is built only for a visible banner; a hidden one keeps its old string.
    if (visible && text != nullptr)
        text->SetText(BannerText(m_hostType));
}

}  // namespace game
