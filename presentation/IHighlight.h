// What the aim and the melee charge use to mark a creature or object as the
// chosen target: a component of the target that switches its own highlight.
#pragma once

namespace game {

class IHighlight {
public:
    virtual ~IHighlight() = default;
    // Switches the highlight on (selected) or off.
    virtual void Highlight(bool selected) = 0;
    // Puts back the material the target had before any highlight.
    virtual void RestoreMaterial() = 0;
};

}  // namespace game
