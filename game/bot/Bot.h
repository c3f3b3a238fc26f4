// The autoplay bot: plays the game from the splash the way a player does, through the
// on-screen controls. It acts only by queueing pointer and key input (the same path the
// desktop feeds), so a control that breaks breaks the bot. It observes what a player knows or
// sees: the level's map and navmesh, its own pose, what the screen shows.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace game::bot {

struct BotSettings {
    /// Play only this level (the stored progress must lead to it); -1 plays the tutorial, if
    /// it comes, and levels 1 to 5.
    int onlyLevel = -1;
    /// Game seconds one level may take; past it the level counts as lost and the bot stops.
    double levelTimeLimit = 600.0;
    /// Gets one line per level played: "level=N result=won time=S deposited=D health=H".
    std::function<void(const std::string&)> report;
    /// A level's play begins (its play button pressed) and ends, with the game seconds it took;
    /// benchmarks time the levels with them.
    std::function<void(int level)> levelStarted;
    std::function<void(int level, double gameSeconds)> levelEnded;
};

class Bot {
public:
    explicit Bot(BotSettings settings);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    /// Call between frames: reads the settled state and queues the next frame's input.
    void Think();
    /// Every level is played (or one was lost, or the bot gave up).
    bool finished() const;
    /// Every level it played was won.
    bool succeeded() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace game::bot
