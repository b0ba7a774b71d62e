// A developer line with the signed-in account: display name, user id and
// tags for platform links, account link, administrator rights, a support
// session, maintenance and quarantine. Refreshed once a second once the
// server is ready.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class Text;
}

namespace game {

class NakamaSessionManager;

class NakamaDetailsTest : public platform::Component {
public:
    static constexpr float REFRESH_SECONDS = 1.0f;

    // The details line of the session's account.
    static std::string DetailsText(const NakamaSessionManager& session);

    void OnServerReady();

    void SetDetailsText(platform::Text* text) { m_detailsText.Set(text); }
    bool IsServerReady() const { return m_isServerReady; }

    // "m_detailsText": a path below the panel, optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Setup();
    void Refresh();

    WidgetPart<platform::Text> m_detailsText;
    bool m_isSetup = false;
    bool m_isServerReady = false;
    float m_nextRefresh = 0.0f;
};

}  // namespace game
