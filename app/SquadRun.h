// The squad half of a run with `--squad NAME`: once the game is signed in
// and its party system exists, the player joins the squad of that name, or
// creates it when there is none, and the log follows the squad from then on:
// who is in it, and where each other member plays as its status changes.
#pragma once

#include <memory>
#include <string>

namespace survivor {

class SquadRun {
public:
    // Before the first scene: the squad's members play their missions
    // together, so a mission level entered while in a squad creates its
    // match (the automatic match creation of the cached game configuration
    // set to "only in a squad"), which a member who travels there joins.
    // The data folder keeps the setting.
    static void CreateMatchesInSquadLevels();

    explicit SquadRun(std::string name);
    ~SquadRun();
    SquadRun(const SquadRun&) = delete;
    SquadRun& operator=(const SquadRun&) = delete;

    // After every frame: joins or creates the squad once the game can.
    void AfterFrame();
    // The player is in the squad of that name.
    bool InSquad() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace survivor
