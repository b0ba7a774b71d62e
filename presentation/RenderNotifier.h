// Tells the objects under a renderer whether it is seen on screen: the render
// layer reports it each frame it changes (headless, nothing does, so an
// object is never seen unless a test or tool says so).
#pragma once

#include "platform/object/Component.h"

namespace game {

class RenderNotifier : public platform::Component {
public:
    bool IsVisible() const { return m_isVisible; }
    void SetVisible(bool visible) { m_isVisible = visible; }

private:
    bool m_isVisible = false;
};

}  // namespace game
