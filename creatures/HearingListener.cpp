/*
 * Keeps, for one ear, a fixed array of pointers to sound records and a count of its filled slots.
 * Each call of Hear judges one record and stores it, drops it or leaves the array as it is; the
 * queries read the same array. The records belong to the controller, so Hear and GetClosestSound
 * first ask RecordsAlive whether that owner still exists. The near-zone callbacks add the ear to
 * the controller and take it away again. Distances are compared as squares, which Awake derives
 * from the ranges once these have been read.
 */
#include "creatures/HearingListener.h"

#include <algorithm>

#include "combat/FlagNames.h"
#include "core/math/EnumMaskUtils.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(HearingListener);

namespace {
// Frame counts start at 0, so "never cached" must be a frame no evaluation has.
constexpr int NEVER_CACHED = -1;
}  // namespace

void HearingListener::Hear(const HearingSound& hearingSound, int evaluationFrame) {
    // The result is not needed, but the call must come first: it empties the slots when their
    // controller is gone. Storing a new record below renews m_recordsOwner, which would make
    // leftover pointers look alive again.
    RecordsAlive();
    if (!hearingSound.InUse()) {
        StopSound(hearingSound);
        return;
    }
    // An ear that is switched off, or does not listen to this side, returns without touching its
    // slots, so a record it already holds stays heard.
    if (!m_enableHear ||
        !EnumMaskUtils::HasDamageGroupInFlaggedEnum(hearingSound.SideTag(), m_whatSidesDoIHear))
        return;
    if (m_lastCacheFrame != evaluationFrame) {
        m_lastCachedPosition = transform()->position();
        m_lastCacheFrame = evaluationFrame;
    }
    float rangeSqr = 0.0f;
    switch (hearingSound.Intensity()) {
        case HearingIntensities::Loud:
            rangeSqr = m_loudRangeSQR;
            break;
        case HearingIntensities::Normal:
            rangeSqr = m_normalRangeSQR;
            break;
        case HearingIntensities::Low:
            rangeSqr = m_lowRangeSQR;
            break;
        default:
            StopSound(hearingSound);
            return;
    }
    // The edge itself counts as out of range. With a normal range of 7 the limit is 49, so a sound
    // at (5, 5, 0) from the ear gives 50 and is dropped.
    if ((hearingSound.LastPosition() - m_lastCachedPosition).sqrMagnitude() >= rangeSqr) {
        StopSound(hearingSound);
        return;
    }
    // One record may fill one slot at most, since StopSound clears just the first match.
    if (IsHearing(hearingSound))
        return;
    // Slots fill from the highest index down, while GetClosestSound scans from 0 up and replaces
    // its choice only for a strictly smaller distance.
    for (int slot = HearingController::MAX_SOUNDS_AT_THE_SAME_TIME - 1; slot >= 0; --slot) {
        if (m_currentHeardSounds[static_cast<size_t>(slot)] == nullptr) {
            m_currentHeardSounds[static_cast<size_t>(slot)] = &hearingSound;
            ++m_numberOfHeardSounds;
            m_recordsOwner = HearingController::Instance();
            return;
        }
    }
    platform::Debug::LogError("[ERROR] Can't find space for new sound on " + gameObject()->name());
}

bool HearingListener::IsHearing(const HearingSound& hearingSound) const {
    return std::find(m_currentHeardSounds.begin(), m_currentHeardSounds.end(), &hearingSound) !=
           m_currentHeardSounds.end();
}

const HearingListener::HearingSound* HearingListener::GetClosestSound() {
    if (!RecordsAlive() || m_numberOfHeardSounds == 0)
        return nullptr;
    const platform::Vector3 position = transform()->position();
    const HearingSound* closest = nullptr;
    float closestSqr = 0.0f;
    for (const HearingSound* sound : m_currentHeardSounds) {
        if (sound == nullptr)
            continue;
        const float sqr = (sound->LastPosition() - position).sqrMagnitude();
        if (closest == nullptr || sqr < closestSqr) {
            closest = sound;
            closestSqr = sqr;
        }
    }
    return closest;
}

void HearingListener::StopSound(const HearingSound& hearingSound) {
    auto found = std::find(m_currentHeardSounds.begin(), m_currentHeardSounds.end(), &hearingSound);
    if (found == m_currentHeardSounds.end())
        return;
    *found = nullptr;
    // The count must equal the number of non-null slots; that is why a record that was not found
    // returns before this line.
    --m_numberOfHeardSounds;
}

void HearingListener::OnEnterNearZone(IGridEntity*, int) {
    HearingController* controller = HearingController::Instance();
    if (m_isNear || controller == nullptr)
        return;
    m_isNear = true;
    controller->RegisterListener(this, true);
}

void HearingListener::OnExitNearZone(IGridEntity*, int mask) {
    HearingController* controller = HearingController::Instance();
    if (mask != 0 || !m_isNear || controller == nullptr)
        return;
    m_isNear = false;
    controller->UnRegisterListener(this, true);
}

void HearingListener::UnRegister() {
    m_isNear = false;
    if (HearingController* controller = HearingController::Instance())
        controller->UnRegisterListener(this, true);
}

void HearingListener::Recycle(bool) {
    // Unregisters whatever m_isNear says, so a reused creature starts outside hearing.
    if (HearingController* controller = HearingController::Instance())
        controller->UnRegisterListener(this, true);
    m_isNear = false;
    m_lastCacheFrame = NEVER_CACHED;
    m_lastCachedPosition = platform::Vector3();
    ClearHeardSounds();
}

void HearingListener::SetRanges(float low, float normal, float loud) {
    m_lowRange = low;
    m_normalRange = normal;
    m_loudRange = loud;
    m_lowRangeSQR = low * low;
    m_normalRangeSQR = normal * normal;
    m_loudRangeSQR = loud * loud;
}

bool HearingListener::RecordsAlive() {
    // With nothing heard there is nothing that could dangle, so an ear that has no owner yet also
    // counts as alive.
    if (m_numberOfHeardSounds > 0 && !m_recordsOwner) {
        ClearHeardSounds();
        return false;
    }
    return true;
}

void HearingListener::ClearHeardSounds() {
    m_currentHeardSounds.fill(nullptr);
    m_numberOfHeardSounds = 0;
}

void HearingListener::Deserialize(platform::JsonReader& reader) {
    ReadFlagNames(reader, "m_whatSidesDoIHear", m_whatSidesDoIHear);
    reader.Optional("m_lowRange", m_lowRange);
    reader.Optional("m_normalRange", m_normalRange);
    reader.Optional("m_loudRange", m_loudRange);
    reader.Optional("m_enableGizmos", m_enableGizmos);
    reader.Optional("m_enableHear", m_enableHear);
}

void HearingListener::Awake() {
    m_lastCacheFrame = NEVER_CACHED;
    // Deserialize fills the plain ranges alone; without this call Hear would go on comparing
    // against the squares of the defaults.
    SetRanges(m_lowRange, m_normalRange, m_loudRange);
}

}  // namespace game
