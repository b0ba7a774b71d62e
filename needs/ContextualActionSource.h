// The base of everything a survivor can act on where it stands (doors,
// containers, benches, an unaware creature's back): the behaviour that carries
// the action out tells it when the interaction begins and how it ended.
#pragma once

#include <string>
#include <utility>

#include "needs/ContextualActionUser.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"

namespace game {

// TODO: detection in reach, the floating icon object and the action buttons,
// with the needs' contextual actions (needs/, the floating UI of ui/); so far
// the interaction notices and the icon's colour.
class ContextualActionSource : public platform::Component {
public:
    // Raised by InteractionStarted with the user.
    platform::Event<ContextualActionUser*> OnInteractionStarted;
    // Raised by InteractionFinished with the user and whether it succeeded.
    platform::Event<ContextualActionUser*, bool> OnInteractionFinished;

    virtual void InteractionStarted(ContextualActionUser* user) {
        m_interactingUser = user;
        OnInteractionStarted.Invoke(user);
    }
    virtual void InteractionFinished(ContextualActionUser* user, bool success) {
        m_interactingUser.Reset();
        OnInteractionFinished.Invoke(user, success);
    }
    // Where the action happens: the override when set, else the source's own
    // place.
    platform::Transform* Origin() const {
        return m_originOverride ? m_originOverride.Get() : transform();
    }
    void SetOriginOverride(platform::Transform* origin) { m_originOverride = origin; }

    // Between a start and its finish.
    bool IsInteracting() const { return static_cast<bool>(m_interactingUser); }

    // The sprite of the HUD's contextual-action button for this point.
    const std::string& Icon() const { return m_icon; }
    void SetIcon(std::string icon) { m_icon = std::move(icon); }
    // The renderer highlighted while the source is the candidate; none for
    // no highlight.
    platform::Renderer* HighlightRenderer() const { return m_renderer.Get(); }
    void SetHighlightRenderer(platform::Renderer* renderer) { m_renderer = renderer; }
    // The tint of the source's floating icon.
    const platform::Color& IconColor() const { return m_iconColor; }
    void SetIconColor(const platform::Color& color) { m_iconColor = color; }

private:
    platform::Ref<ContextualActionUser> m_interactingUser;
    platform::Ref<platform::Renderer> m_renderer;
    platform::Ref<platform::Transform> m_originOverride;
    platform::Color m_iconColor = platform::Color::white();
    std::string m_icon;
};

}  // namespace game
