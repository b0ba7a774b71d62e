// Scene components that start a match by themselves, once, as soon as the
// game-server session is ready and the game's start-up has finished: one
// through matchmaking, one as a private match of the current level.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"

namespace game {

class GameInitBootstrap;

class AutoCreateMatchmakingMatch : public platform::Component {
public:
    // At the end of every frame until the socket is connected, the session
    // ready and the start-up finished; then matchmaking for the main local
    // player, once.
    platform::Routine StartLocalMatch();
    // Finds the start-up and, with a session, runs StartLocalMatch.
    void Start() override;

private:
    platform::Ref<GameInitBootstrap> m_gameInitBootstrap;
};

class AutoCreatePrivateMatch : public platform::Component {
public:
    // Nothing while a join of a match is under way. Otherwise at the end of
    // every frame until the socket is connected, the session ready, the
    // start-up finished and no loading running; then, a frame later and
    // unless a creation is already under way, the private match, once.
    platform::Routine StartLocalMatch();
    // Finds the start-up and, with a session, runs StartLocalMatch.
    void Start() override;

private:
    platform::Ref<GameInitBootstrap> m_gameInitBootstrap;
};

}  // namespace game
