/*
 * Builds one line of rich text about the signed-in account and keeps it current on a Text. The
 * server-ready event, or data already there at start, opens the timed refresh in Update. Each
 * refresh reads the session afresh, so a tag that no longer applies drops out by itself.
 */
#include "devtools/online/NakamaDetailsTest.h"

#include "online/NakamaSessionManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

namespace game {

REGISTER_COMPONENT(NakamaDetailsTest);

std::string NakamaDetailsTest::DetailsText(const NakamaSessionManager& session) {
    const NakamaAccountDetails& account = session.Account();
    const std::string userId = NakamaSessionManager::UserId();
    // A name "Rook" with id "u1" gives "Rook: u1 ", and no name gives "u1 ". The trailing space
    // stays when no tag follows.
    std::string text =
        account.m_displayName.empty() ? userId + " " : account.m_displayName + ": " + userId + " ";
    if (account.m_hasGameCenter)
        text += "<color=cyan>[Game Center]</color>";
    if (account.m_hasGooglePlay)
        text += "<color=#aaffaaff>[Google Play]</color>";
    if (session.IsLinked())
        text += "<color=grey>[Linked]</color>";
    if (account.m_isAdmin)
        text += "<color=yellow>[Admin]</color>";
    if (NakamaSessionManager::IsAdminSession())
        text += "<color=yellow>[Admin Session]</color>";
    if (session.State() == SessionState::Maintenance)
        text += "<color=yellow>[Maintenance]</color>";
    if (session.Quarantine())
        text += "<color=red>[Quarantine]</color>";
    return text;
}

void NakamaDetailsTest::Deserialize(platform::JsonReader& reader) {
    m_detailsText.Read(reader, "m_detailsText");
}

void NakamaDetailsTest::Awake() {
    m_detailsText.Resolve(*this, "m_detailsText");
}

void NakamaDetailsTest::Start() {
    Setup();
    // The session may have become ready before this subscription, so readiness is also asked for
    // directly.
    if (NakamaSessionManager::IsDataReady())
        OnServerReady();
}

void NakamaDetailsTest::Setup() {
    if (m_isSetup)
        return;
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    session->OnServerReady.Subscribe(this, &NakamaDetailsTest::OnServerReady);
    m_isSetup = true;
}

void NakamaDetailsTest::OnDestroy() {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session != nullptr && m_isSetup)
        session->OnServerReady.Unsubscribe(this, &NakamaDetailsTest::OnServerReady);
}

void NakamaDetailsTest::OnServerReady() {
    m_isServerReady = true;
    Refresh();
}

void NakamaDetailsTest::Update() {
    // Retried each frame until a session exists; m_isSetup makes later calls return at once.
    Setup();
    if (m_isServerReady && platform::Time::unscaledTime() > m_nextRefresh)
        Refresh();
}

void NakamaDetailsTest::Refresh() {
    // The next time is set before the null checks, so a missing session or text also waits out the
    // interval.
    m_nextRefresh = platform::Time::unscaledTime() + REFRESH_SECONDS;
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    platform::Text* text = m_detailsText.Get();
    if (session != nullptr && text != nullptr)
        text->SetText(DetailsText(*session));
}

}  // namespace game
