// The one-line banner that tells testers what they run: the debug switch,
// a local or development game server, and the app's version.
#pragma once

#include <string>

#include "online/NakamaSessionTypes.h"
#include "platform/object/Component.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class DebugDetails : public platform::Component {
public:
    // "Debug: ON, " while the debug switch holds, the server's part for a
    // local or development host, then "v" and the version.
    static std::string BannerText(HostType hostType);
    // Shown for a local or development host, or while the debug switch holds.
    static bool BannerVisible(HostType hostType);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Takes the ready session's host type; without force nothing changes
    // while it stays the same or while no session is ready.
    void Refresh(bool force);

    HostType ShownHostType() const { return m_hostType; }

    // "m_text" and "m_bkg": paths below the banner's object, both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_text, "m_text");
        f(m_bkg, "m_bkg");
    }

    WidgetPart<platform::Text> m_text;
    WidgetPart<platform::Image> m_bkg;
    HostType m_hostType = HostType::None;
};

}  // namespace game
