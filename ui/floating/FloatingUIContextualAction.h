// The icon bubble of a contextual action source (a door, a chest, a gather
// source): tinted by its owner, animated between a plain and a candidate
// look, and hidden after a delay.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class FloatingUI;

class FloatingUIContextualAction : public platform::Component, public IRecyclable {
public:
    // With an icon image: its sprite, its object shown only for an icon ("" none).
    void SetIcon(std::string_view icon);
    void OverrideColor(const platform::Color& color);
    // Plays toward the candidate look (or back to the plain one) in game time
    // and returns the animation's length; jumps there at once and returns 0
    // when `immediate` or when the bubble is not active in the scene. A new
    // call turns a running animation from where it is.
    float CanBeInteracted(bool candidate, bool immediate);
    // Recycles after `delay` seconds of game time, at once when the bubble's
    // object is already off; the newest request wins.
    void DelayedRecycle(float delay);
    // Stops both routines, gives the tinted images the default colour back,
    // shows the plain look and switches the bubble off.
    void Recycle(bool recycleAll) override;

    game::FloatingUI* FloatingUI() const;
    platform::Image* Icon() const { return m_icon.Get(); }
    void SetIconImage(platform::Image* icon) { m_icon.Set(icon); }
    void SetImagesToTint(std::vector<platform::Image*> images);
    void SetAnimationDirector(platform::PlayableDirector* director);
    platform::PlayableDirector* AnimationDirector() const { return m_animationDirector.Get(); }
    bool IsAnimating() const { return IsCoroutineRunning(m_animationRoutine); }

    // Resolves the template's parts; the director (named, else the one on
    // the bubble's object) is put into manual time.
    void Awake() override;
    // A disabled bubble recycles itself.
    void OnDisable() override;
    // Fields "m_icon" (path), "m_imagesToTint" (array of paths),
    // "m_defaultColor", "m_animationDirector" (path), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
        f(m_animationDirector, "m_animationDirector");
    }
    platform::Routine Animate(bool candidate);
    platform::Routine RecycleAfter(float delay);
    void JumpToFinalState(bool candidate);

    WidgetPart<platform::Image> m_icon;
    std::vector<platform::Ref<platform::Image>> m_imagesToTint;
    std::vector<std::string> m_imagesToTintPaths;
    platform::Color m_defaultColor = platform::Color::white();
    WidgetPart<platform::PlayableDirector> m_animationDirector;
    platform::Coroutine m_recycleRoutine;
    platform::Coroutine m_animationRoutine;
    bool m_recycling = false;
};

}  // namespace game
