// The ear of one creature: the sounds it currently hears (at most ten), and
// which of them is nearest. It takes part in hearing while a player's near
// zone holds its creature.
#pragma once

#include <array>

#include "combat/DamageGroups.h"
#include "core/errors/IRecyclable.h"
#include "core/grid/INearZoneListener.h"
#include "creatures/HearingController.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class HearingListener : public platform::Component, public INearZoneListener, public IRecyclable {
public:
    using HearingSound = HearingController::HearingSound;

    // The evaluation of one sound for this ear; the position is read once
    // per `evaluationFrame`.
    void Hear(const HearingSound& hearingSound, int evaluationFrame);
    bool HasHeardASound() const { return m_numberOfHeardSounds > 0 && m_recordsOwner; }
    // The heard sound nearest to the creature now (the lower slot on a tie);
    // null when nothing is heard.
    const HearingSound* GetClosestSound();
    // Forgets the record when it is heard.
    void StopSound(const HearingSound& hearingSound);
    int NumberOfHeardSounds() const { return m_numberOfHeardSounds; }
    bool IsHearing(const HearingSound& hearingSound) const;

    void OnEnterNearZone(IGridEntity* nearZoneOwner, int mask) override;
    // Leaves hearing only once no near zone holds the creature (mask 0).
    void OnExitNearZone(IGridEntity* nearZoneOwner, int mask) override;
    // A dying creature stops hearing.
    void UnRegister();
    // Hearing on or off; what was heard stays.
    void Toggle(bool option) { m_enableHear = option; }
    bool IsNear() const { return m_isNear; }
    void Recycle(bool recycleAll) override;

    DamageGroups WhatSidesDoIHear() const { return m_whatSidesDoIHear; }
    void SetWhatSidesDoIHear(DamageGroups sides) { m_whatSidesDoIHear = sides; }
    // Ranges in metres for Low, Normal and Loud sounds.
    void SetRanges(float low, float normal, float loud);

    // Fields "m_whatSidesDoIHear" (names), "m_lowRange", "m_normalRange",
    // "m_loudRange", "m_enableGizmos", "m_enableHear".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    // Empties the heard list when the records' owner is gone.
    bool RecordsAlive();
    void ClearHeardSounds();

    DamageGroups m_whatSidesDoIHear = DamageGroups::All;
    float m_lowRange = 2.5f;
    float m_normalRange = 7.0f;
    float m_loudRange = 20.0f;
    bool m_enableGizmos = false;
    bool m_enableHear = true;
    float m_lowRangeSQR = 2.5f * 2.5f;
    float m_normalRangeSQR = 7.0f * 7.0f;
    float m_loudRangeSQR = 20.0f * 20.0f;
    bool m_isNear = false;
    int m_lastCacheFrame = 0;
    int m_numberOfHeardSounds = 0;
    platform::Vector3 m_lastCachedPosition;
    // Records of m_recordsOwner; valid only while it lives.
    std::array<const HearingSound*, HearingController::MAX_SOUNDS_AT_THE_SAME_TIME>
        m_currentHeardSounds{};
    platform::Ref<HearingController> m_recordsOwner;
};

}  // namespace game
