// A ranged weapon's ammunition: how full it is as a fraction, how shots use
// it up and how it reads on the HUD. The weapon's object carries exactly one;
// the inventory stack stores only the fraction.
#pragma once

#include <string>

#include "platform/object/Component.h"

namespace game {

class AmmoModule : public platform::Component {
public:
    // Sets the loaded fraction, clamped to 0..1.
    virtual void Reload(float normalizedQuantity);
    // A shot's use: bullets for a magazine, seconds for a beam.
    virtual void ConsumeAmmo(float quantity) = 0;
    virtual std::string GetAmmoText() const = 0;
    // Whole bullets (a magazine) rather than a continuous load (a flamer).
    virtual bool AmmoIsDiscrete() const = 0;
    virtual int GetMaxAmmo() const = 0;
    virtual int GetRemainingBullets() const = 0;

    float GetAmmoProgress() const { return m_progress; }
    // The weapon fires while this holds, whatever the bullet count shows.
    bool HasAmmo() const { return m_progress > 0.0f; }

protected:
    // Empty until the weapon's stored ammunition is restored.
    float m_progress = 0.0f;  // 0 empty .. 1 full
};

}  // namespace game
