// A sample networked entity: it registers its record in each match the
// session joins, the match host sends its moves, the other devices follow
// the record, and its operations send one change of the record each.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "realtime/MatchEntityData.h"
#include "realtime/MatchEntityDelta.h"

namespace game {

enum class RTState : int;

class MatchEntityExample : public platform::Component {
public:
    static constexpr const char* LOCAL_ID = "testStaticId";
    // How fast a device that is not the host turns the object to the record's
    // heading, in degrees per second, and how much of the way to the record's
    // position it moves per second (times the frame time, at most all).
    static constexpr float TURN_SPEED = 500.0f;
    static constexpr float FOLLOW_RATE = 10.0f;

    int Id() const { return m_data.id; }
    const MatchEntityData& Data() const { return m_data; }
    const std::string& MatchId() const { return m_matchId; }

    void Damage(float amount, int sourceId);
    void Heal(float amount, int sourceId);
    void SetState(int state, int sourceId);
    void SetHealth(float health, int sourceId);
    void SetBase64(const std::string& base64, int sourceId);

    // The session's events.
    void OnEntityChanged(const MatchEntityData& data);
    void OnEntityRemoved(int id);
    void OnRTStateChanged(RTState state, RTState previousState);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Setup();
    void Register();
    // The change in m_delta, started for this entity from the source.
    MatchEntityDelta& NewChange(int sourceId);
    void Send();

    MatchEntityData m_data;
    MatchEntityDelta m_delta;
    std::string m_matchId;
    bool m_isSetup = false;
};

// A placeholder a scene object carries; it has no fields and does nothing.
class AssociationTest : public platform::Component {};

}  // namespace game
