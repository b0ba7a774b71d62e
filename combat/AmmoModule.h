// A ranged weapon's ammunition: how full it is as a fraction, and what that
// fraction means in bullets. The weapon's object carries one.
#pragma once

#include "platform/object/Component.h"

namespace game {

// TODO: consuming ammunition per shot and the ammunition text, with the
// magazine, progressive and infinite modules, wait for the ranged weapon's
// shooting (combat/).
class AmmoModule : public platform::Component {
public:
    // Sets the loaded fraction, clamped to 0..1.
    virtual void Reload(float normalizedQuantity);
    // Whole bullets (a magazine) rather than a continuous load (a flamer).
    virtual bool AmmoIsDiscrete() const = 0;
    virtual int GetMaxAmmo() const = 0;
    virtual int GetRemainingBullets() const = 0;

    float GetAmmoProgress() const { return m_progress; }
    bool HasAmmo() const { return m_progress > 0.0f; }

protected:
    float m_progress = 1.0f;  // 0 empty .. 1 full
};

}  // namespace game
