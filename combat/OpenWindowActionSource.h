// An interaction point in the world that opens a screen for the local
// player's survivor who uses it, after the point's optional animation. The
// party screen is not opened from the world: the point tells the player it
// is coming soon.
#pragma once

#include "needs/GenericContextualActionSource.h"
#include "ui/windows/WindowTypes.h"

namespace game {

class OpenWindowActionSource : public GenericContextualActionSource {
public:
    static constexpr const char* COMING_SOON_KEY = "COMING_SOON";

    WindowTypes Window() const { return m_window; }
    void SetWindow(WindowTypes window) { m_window = window; }

    // The generic action, then at once (not at the animation's end) the
    // local survivor is asked to open the window; a remote or missing
    // survivor opens nothing. Reports nothing: a refused or failed opening
    // is the open-window sequence's to log.
    void StartAction(Survivor* survivor) override;
    // The base's fields and "m_window" (a window type's name), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    WindowTypes m_window = WindowTypes::None;
};

}  // namespace game
