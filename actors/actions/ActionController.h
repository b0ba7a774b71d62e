// The smallest timed piece of an actor's behaviour (play one animation, walk
// to a point, swing a weapon). Each action is a component made once per actor
// and step and reused for every play; it is enabled only while it runs, so its
// per-frame work happens only then.
#pragma once

#include <cstdint>
#include <functional>

#include "core/errors/ErrorRegistry.h"
#include "core/errors/IRecyclable.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"

namespace game {

class ActionControllerPlayer;

enum class ActionStates : int32_t { NeverPlayed = 0, Running = 1, Completed = 2, Cancelled = 3 };

class ActionController : public platform::Component, public IRecyclable {
public:
    ActionController();
    ~ActionController() override;

    // Raised once when the action stops. Every stop drops all handlers, so a
    // handler hears one end and must be added again for the next play.
    platform::Event<ActionController*> ActionEnded;

    template <class T>
    bool RegisterEndCallback(T* listener, void (T::*actionEndedCallback)(ActionController*)) {
        return ActionEnded.Subscribe(listener, actionEndedCallback);
    }
    bool RegisterEndCallback(const void* key, std::function<void(ActionController*)> callback) {
        return ActionEnded.Subscribe(key, std::move(callback));
    }

    // The action's own registry for its checks; the result of a play request
    // stays valid until the next one.
    game::ErrorRegistry& GetErrorRegistry() { return m_canBePlayedErrorRegistry; }
    int PlayerInstanceIndex() const { return m_playerInstanceIndex; }
    ActionStates CurrentState() const { return m_currentState; }
    bool IsRunning() const { return m_currentState == ActionStates::Running; }

    void SetupPlayer(ActionControllerPlayer* player, int instanceIndex);
    bool HasPlayerSetup() const;
    // Empty until the action is registered, or once its player is destroyed.
    ActionControllerPlayer* Player() const;

    // Disables the component: an action runs only between Play and Stop.
    void Awake() override;
    // Does nothing unless the action runs. Otherwise: end state, ActionEnded,
    // the player's running count down, Recycle(false), component disabled.
    // Concrete actions undo their changes to the actor, then call this.
    virtual void Stop(bool cancelled);
    // Clears the registry and drops every ActionEnded handler.
    void Recycle(bool recycleAll) override;
    // An action destroyed while it runs (its scene unloaded under a living
    // actor) is stopped as cancelled, so it undoes its changes to the actor
    // and its player does not count it as running forever.
    void OnDestroy() override;

protected:
    // The common start of every play: running, kept by `player`, enabled.
    void BeginPlay(ActionControllerPlayer* player);

private:
    game::ErrorRegistry m_canBePlayedErrorRegistry;
    platform::Ref<ActionControllerPlayer> m_player;
    int m_playerInstanceIndex = -1;
    ActionStates m_currentState = ActionStates::NeverPlayed;
};

}  // namespace game
