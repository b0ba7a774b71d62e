// What a creature's other components offer its initialisation: randomised
// looks seeded so that every machine of a match shows the creature alike, and
// a last set-up step of their own.
#pragma once

#include <cstdint>

namespace game {

class IVisualAspect {
public:
    virtual ~IVisualAspect() = default;
    // Applies the looks chosen by the seed (the creature's server id); the
    // same seed gives the same looks.
    virtual void SetupVisualAspect(int32_t randomSeed) = 0;
};

class ICustomNpcInit {
public:
    virtual ~ICustomNpcInit() = default;
    // Called once at the end of the creature's set-up.
    virtual void Init() = 0;
};

}  // namespace game
