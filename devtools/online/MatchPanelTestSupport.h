// Test support of the match panels' tests: a panel wired part by part, as
// a scene wires it.
#pragma once

#include "devtools/online/MatchPanelTest.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace game::panel_testing {

using platform::CanvasGroup;
using platform::GameObject;
using platform::InputField;
using platform::Text;

template <class T>
inline T* PanelPart(GameObject* panel, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(panel->transform(), false);
    return go->AddComponent<T>();
}

// A match panel with every part wired, as a scene would wire it.
struct WiredMatchPanel {
    CanvasGroup* join = nullptr;
    CanvasGroup* leave = nullptr;
    CanvasGroup* send = nullptr;
    InputField* input = nullptr;
    Text* state = nullptr;
    Text* players = nullptr;
    Text* tick = nullptr;
    Text* ping = nullptr;
    CanvasGroup* root = nullptr;
    Text* messages = nullptr;

    void Wire(MatchPanelTest* panel) {
        GameObject* go = panel->gameObject();
        join = PanelPart<CanvasGroup>(go, "Join");
        leave = PanelPart<CanvasGroup>(go, "Leave");
        send = PanelPart<CanvasGroup>(go, "Send");
        input = PanelPart<InputField>(go, "Input");
        state = PanelPart<Text>(go, "State");
        players = PanelPart<Text>(go, "Players");
        tick = PanelPart<Text>(go, "Tick");
        ping = PanelPart<Text>(go, "Ping");
        root = PanelPart<CanvasGroup>(go, "Messages");
        messages = PanelPart<Text>(root->gameObject(), "Text");
        panel->SetParts(join, leave, send, input, state, players, tick, ping, root, messages);
    }
};

}  // namespace game::panel_testing
