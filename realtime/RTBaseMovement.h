// The movement sync of an actor in a match. The device that drives the actor
// (the sender) samples it at the physics step and sends movement packets;
// every other device (a receiver) keeps the received samples in a ring and
// moves its copy by interpolating between two consecutive samples, taking
// shorter steps when it falls behind and jumping to the newest sample when it
// is far behind. T is the movement record of the actor's packet.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/errors/IRecyclable.h"
#include "core/timing/Timer.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/time/Time.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/RTPacket.h"
#include "realtime/RTPacketManager.h"

namespace game {

// What every movement sync asks of the match, whatever its record type.
namespace rt_movement {
// The session exists and stands in a match.
bool SessionInMatch();
// The server clock in Unix milliseconds (the session's clock without an
// RTClock).
int64_t ServerUnixMilliseconds();
// The rotation as Euler angles in degrees, each brought into [0, 360).
platform::Vector3 EulerDegrees(const platform::Quaternion& rotation);
// The record's position and heading from the entity's server record on the
// object, for a first sample that lacks them. False without a ServerEntity.
bool ServerRecordPose(const platform::Component& component, platform::Vector3& position,
                      float& heading);
void LogTeleport(int behind);
void LogNonPositiveStep(float seconds);
}  // namespace rt_movement

template <class T>
class RTBaseMovement : public platform::Component,
                       public IRecyclable,
                       public IRTEntityPacketListener {
public:
    static constexpr int BUFFER_SIZE = 15;
    // This many samples or more waiting: the copy jumps to the newest.
    static constexpr int TELEPORT_INDEX_UMBRAL = 10;
    static constexpr float HIGH_SEND_RATE_TIME = 0.033f;
    // For this long after a player joined, creatures are sent at every tick.
    static constexpr float PLAYER_JOINED_VERBOSE_TIME = 3.0f;
    // From this many samples waiting on, the steps are shortened.
    static constexpr int CATCH_UP_FROM_BEHIND = 3;

    // Ring cleared (its slots keep their records), timer and stream
    // positions back to 0, high rate off.
    void Recycle(bool recycleAll) override {
        (void)recycleAll;
        m_bufferIndex = 0;
        m_interpolationTimer.SetTime(0.0f);
        m_firstPacketReceived = false;
        m_currentOriginIndex = 0;
        m_currentTargetIndex = 0;
        m_highSendRate = false;
    }

    // The physics step, while the session is in a match.
    void FixedUpdate() override {
        if (!MatchRunning())
            return;
        PhysicsStep(platform::Time::fixedDeltaTime());
    }
    // One physics step once the match is known to run: nothing before
    // Initialize or while the actor is dead; a sender sends, a receiver
    // interpolates.
    void PhysicsStep(float deltaTime) {
        if (!m_initialized || !IsAlive())
            return;
        if (IsSender())
            TryToSendMovement(deltaTime);
        else
            MovementInterpolation(deltaTime);
    }

    virtual bool IsSender() const = 0;
    virtual bool IsAlive() const = 0;
    virtual void TryToSendMovement(float deltaTime) = 0;
    // The actor's entity server id; -1 before it is linked. The packet
    // manager routes the actor's movement packets by it.
    int GetEntityId() const override = 0;

    // Stores the flag; switching it on makes a sender send at once.
    virtual void SetHighSendRate(bool toggle) {
        m_highSendRate = toggle;
        if (!toggle || !IsSender())
            return;
        SendTimer().Finish();
        TryToSendMovement(platform::Time::deltaTime());
    }

    // Stores one received sample in the ring; a sample of another entity
    // is ignored. The packet manager's inbox is copied, never kept.
    void ReceiveMovement(const T& newMovParameter) {
        if (newMovParameter.EntityId != GetEntityId())
            return;
        const int position = m_bufferIndex;
        T& slot = GetMovParameterFromBuffer(position);
        slot.Recycle(false);
        ++m_bufferIndex;
        if (m_firstPacketReceived) {
            const T& previous = GetMovParameterFromBuffer(position > 0 ? position - 1 : 0);
            slot.SetReceivedInfo(newMovParameter.SenderPeerId, newMovParameter.ReceivedDate);
            slot.Position =
                newMovParameter.HasPositionChanged ? newMovParameter.Position : previous.Position;
            slot.Rotation =
                newMovParameter.HasRotationChanged ? newMovParameter.Rotation : previous.Rotation;
            slot.Index = newMovParameter.Index;
            slot.SecondsSincePreviousSent = newMovParameter.SecondsSincePreviousSent;
            slot.TimeStamp = newMovParameter.TimeStamp;
            ComposeMovParameter(slot, previous, newMovParameter);
            StoreRotation(position);
            return;
        }
        m_firstPacketReceived = true;
        slot.CopyFrom(newMovParameter);
        platform::Vector3 recordPosition;
        float heading = 0.0f;
        if (rt_movement::ServerRecordPose(*this, recordPosition, heading)) {
            if (!newMovParameter.HasPositionChanged)
                slot.Position = recordPosition;
            if (!newMovParameter.HasRotationChanged)
                slot.Rotation = platform::Vector3(0.0f, heading, 0.0f);
        }
        StoreRotation(position);
    }

    // One physics step of a receiver: the timer advances, a finished step
    // moves on to the next sample (shorter when behind, a jump to the newest
    // when far behind) and the copy is placed between origin and target.
    void MovementInterpolation(float deltaTime) {
        if (m_bufferIndex < 2)
            return;
        m_interpolationTimer.Update(deltaTime);
        if (Progress() >= 1.0f && m_currentTargetIndex < m_bufferIndex - 1) {
            int behind = m_bufferIndex - m_currentTargetIndex;
            if (behind >= TELEPORT_INDEX_UMBRAL) {
                rt_movement::LogTeleport(behind);
                // Onto the newest sample, arriving from the one before it:
                // the slot the next packet fills holds a stale sample.
                m_currentOriginIndex = m_bufferIndex - 2;
                m_currentTargetIndex = m_bufferIndex - 1;
                behind = 0;
            } else {
                m_currentOriginIndex = m_currentTargetIndex;
                m_currentTargetIndex = m_currentTargetIndex + 1;
            }
            const float seconds =
                GetMovParameterFromBuffer(m_currentTargetIndex).SecondsSincePreviousSent;
            if (seconds <= 0.0f)
                rt_movement::LogNonPositiveStep(seconds);
            const float factor =
                behind < CATCH_UP_FROM_BEHIND
                    ? 1.0f
                    : 0.9f - 0.65f * std::min(static_cast<float>(behind) / 10.0f, 1.0f);
            m_interpolationTimer.SetTime(seconds * factor);
        }
        Interpolate(GetMovParameterFromBuffer(m_currentOriginIndex),
                    GetMovParameterFromBuffer(m_currentTargetIndex), Progress());
    }

    // The ring slot of a stream position (position modulo BUFFER_SIZE).
    T& GetMovParameterFromBuffer(int index) {
        return m_movParameterBuffer[static_cast<size_t>(index % BUFFER_SIZE)];
    }
    const T& GetMovParameterFromBuffer(int index) const {
        return m_movParameterBuffer[static_cast<size_t>(index % BUFFER_SIZE)];
    }

    bool Initialized() const { return m_initialized; }
    int BufferIndex() const { return m_bufferIndex; }
    int CurrentOriginIndex() const { return m_currentOriginIndex; }
    int CurrentTargetIndex() const { return m_currentTargetIndex; }
    bool FirstPacketReceived() const { return m_firstPacketReceived; }
    bool HighSendRate() const { return m_highSendRate; }
    const Timer& InterpolationTimer() const { return m_interpolationTimer; }

protected:
    // Fills the record type's own fields of a sample from the received
    // packet and the sample before it.
    virtual void ComposeMovParameter(T& composedParameter, const T& previousParameter,
                                     const T& receivedMovParameter) = 0;
    // Places the copy between two samples; progress may exceed 1.
    virtual void Interpolate(const T& origin, const T& target, float progress) = 0;
    // The sender's interval between packets.
    virtual Timer& SendTimer() = 0;
    // Whether physics steps run at all; tests stand in for the session.
    virtual bool MatchRunning() const { return rt_movement::SessionInMatch(); }

    // The record a sender fills for its next packet: the next ring slot,
    // recycled, with the stream position as its index.
    T& NextOutgoingRecord() {
        T& record = GetMovParameterFromBuffer(m_bufferIndex);
        record.Recycle(false);
        record.Index = m_bufferIndex;
        ++m_bufferIndex;
        return record;
    }
    // The rotation of a stored sample as a quaternion, made once when the
    // sample was stored: receivers interpolate it at every physics step.
    const platform::Quaternion& StoredRotation(const T& sample) const {
        return m_rotationBuffer[static_cast<size_t>(&sample - m_movParameterBuffer.data())];
    }
    float NextSendInterval(float sentRateInSeconds) const {
        return m_highSendRate ? HIGH_SEND_RATE_TIME : sentRateInSeconds;
    }

    bool m_initialized = false;
    bool m_highSendRate = false;

private:
    void StoreRotation(int position) {
        m_rotationBuffer[static_cast<size_t>(position % BUFFER_SIZE)] =
            platform::Quaternion::Euler(GetMovParameterFromBuffer(position).Rotation);
    }
    // A step of no length counts as done; so does one of a negative length
    // (a sender's bad interval), which would otherwise never finish.
    float Progress() const {
        const float duration = m_interpolationTimer.Duration();
        return duration <= 0.0f ? 1.0f : m_interpolationTimer.Elapsed() / duration;
    }

    int32_t m_bufferIndex = 0;
    Timer m_interpolationTimer;
    std::array<T, BUFFER_SIZE> m_movParameterBuffer{};
    std::array<platform::Quaternion, BUFFER_SIZE> m_rotationBuffer{};
    bool m_firstPacketReceived = false;
    int32_t m_currentOriginIndex = 0;
    int32_t m_currentTargetIndex = 0;
};

}  // namespace game
