// A developer panel for matchmaking: find a match (rejoining the last one
// first when it can), cancel, leave, and chat in the match found.
#pragma once

#include "devtools/online/MatchPanelTest.h"

namespace game {

class MultiplayerTest : public MatchPanelTest {
public:
    void OnJoinMatchButton();
    void OnCancelButton();
    void OnLeaveMatchButton();

    void SetCancelButton(platform::CanvasGroup* cancel) { m_cancelButton.Set(cancel); }

    // "m_cancelButton": a path below the panel, optional; the rest as the
    // shared panel reads it.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;

protected:
    void CheckState() override;

private:
    void StartMatchmaking();

    WidgetPart<platform::CanvasGroup> m_cancelButton;
};

}  // namespace game
