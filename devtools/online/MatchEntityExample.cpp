/*
 * Mirrors one object through a match record, m_data. Start fills the record from the transform,
 * then Setup subscribes to the session and registers the record if a match is already running;
 * later matches arrive through OnRTStateChanged. On the host, Update turns transform changes into
 * deltas; elsewhere it eases the transform towards the record, which OnEntityChanged replaces.
 * Every outgoing change is built in the single m_delta by NewChange and passed on by Send.
 */
#include "devtools/online/MatchEntityExample.h"

#include "online/NakamaSessionManager.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "realtime/RTState.h"

namespace game {

REGISTER_COMPONENT(MatchEntityExample);
REGISTER_COMPONENT(AssociationTest);

// The record is filled before Setup, since Setup may register it straight away.
void MatchEntityExample::Start() {
    const platform::Vector3 position = transform()->position();
    m_data.x = position.x;
    m_data.y = position.y;
    m_data.z = position.z;
    m_data.th = transform()->eulerAngles().y;
    m_data.localId = LOCAL_ID;
    Setup();
}

void MatchEntityExample::Setup() {
    if (m_isSetup)
        return;
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    session->OnEntityData.Subscribe(this, &MatchEntityExample::OnEntityChanged);
    session->OnEntityRemoved.Subscribe(this, &MatchEntityExample::OnEntityRemoved);
    session->OnRTStateChanged.Subscribe(this, &MatchEntityExample::OnRTStateChanged);
    m_isSetup = true;
    // The state change of a match joined before the subscription has already gone by, so that
    // match is picked up here. Storing its id keeps OnRTStateChanged from registering a second
    // time.
    if (const platform::Match* match = session->ActiveMatch()) {
        m_matchId = match->matchId;
        Register();
    }
}

void MatchEntityExample::Register() {
    if (NakamaSessionManager* session = NakamaSessionManager::Instance())
        session->RegisterMatchEntity(&m_data);
    // Clears the mark so that the host sends only moves made after the registration.
    transform()->SetHasChanged(false);
}

void MatchEntityExample::OnRTStateChanged(RTState state, RTState /*previousState*/) {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (state != RTState::InMatch || session == nullptr || session->ActiveMatch() == nullptr)
        return;
    // Coming back to the same match must not register again: with "a" stored, "a" returns here,
    // while "b" is stored and registered.
    if (session->ActiveMatch()->matchId == m_matchId)
        return;
    m_matchId = session->ActiveMatch()->matchId;
    Register();
}

void MatchEntityExample::Update() {
    Setup();
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    platform::Transform* t = transform();
    // The host returns from this branch in both cases, so its transform is never pulled towards
    // the record.
    if (session != nullptr && session->IsHost()) {
        if (!t->hasChanged())
            return;
        t->SetHasChanged(false);
        const platform::Vector3 position = t->position();
        MatchEntityDelta& change = NewChange(-1);
        // The fourth component is the heading; pitch and roll do not travel.
        change.SetTransform(
            platform::Vector4(position.x, position.y, position.z, t->eulerAngles().y));
        Send();
        return;
    }
    // In a 0.02 s frame the heading turns by up to 10 degrees and the position covers 0.2 of the
    // remaining way. From 0.1 s upwards the clamp gives 1 and the object lands on the record's
    // position.
    const float dt = platform::Time::deltaTime();
    const platform::Vector3 angles = t->eulerAngles();
    t->SetEulerAngles(platform::Vector3(
        angles.x, platform::Mathf::MoveTowardsAngle(angles.y, m_data.th, TURN_SPEED * dt),
        angles.z));
    t->SetPosition(platform::Vector3::Lerp(t->position(),
                                           platform::Vector3(m_data.x, m_data.y, m_data.z),
                                           platform::Mathf::Clamp01(FOLLOW_RATE * dt)));
}

// The reference is to m_delta itself, so a change has to be sent before the next one is started.
MatchEntityDelta& MatchEntityExample::NewChange(int sourceId) {
    m_delta.Init(sourceId, m_data.id);
    return m_delta;
}

void MatchEntityExample::Send() {
    if (NakamaSessionManager* session = NakamaSessionManager::Instance())
        session->ModifyMatchEntity(m_delta);
}

// The amount is negated into a health delta: Damage(25) sends -25, and Heal(25) calls Damage(-25),
// which sends +25. The local record stays as it is until OnEntityChanged brings a new one.
void MatchEntityExample::Damage(float amount, int sourceId) {
    NewChange(sourceId).SetDeltaHealth(-amount);
    Send();
}

void MatchEntityExample::Heal(float amount, int sourceId) {
    Damage(-amount, sourceId);
}

void MatchEntityExample::SetState(int state, int sourceId) {
    NewChange(sourceId).SetState(state);
    Send();
}

// Sends an absolute value, unlike the relative change of Damage and Heal.
void MatchEntityExample::SetHealth(float health, int sourceId) {
    NewChange(sourceId).SetHealth(health);
    Send();
}

void MatchEntityExample::SetBase64(const std::string& base64, int sourceId) {
    NewChange(sourceId).SetBase64(base64);
    Send();
}

// Takes over the whole record, id included, so later deltas and the removal check use the new id.
// The transform is left to Update.
void MatchEntityExample::OnEntityChanged(const MatchEntityData& data) {
    // The match gives the example its server id in the answer to its
    // registration, which only the local id names as the example's; each
    // new match may give another.
    if (data.id == m_data.id || data.localId == LOCAL_ID)
        m_data = data;
}

void MatchEntityExample::OnEntityRemoved(int id) {
    if (id != m_data.id)
        return;
    // Emptied before the destruction so that OnDestroy does not unregister an entity the match has
    // already removed.
    m_matchId.clear();
    platform::Object::Destroy(gameObject());
}

void MatchEntityExample::OnDestroy() {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr || !m_isSetup)
        return;
    if (!m_matchId.empty())
        session->UnregisterMatchEntity(&m_data);
    session->OnEntityData.Unsubscribe(this, &MatchEntityExample::OnEntityChanged);
    session->OnEntityRemoved.Unsubscribe(this, &MatchEntityExample::OnEntityRemoved);
    session->OnRTStateChanged.Unsubscribe(this, &MatchEntityExample::OnRTStateChanged);
}

}  // namespace game
