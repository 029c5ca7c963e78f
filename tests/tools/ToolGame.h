#pragma once
// Starting the game headless for a developer tool: a broken clip library or
// art folder is reported with the game's own start-up message.
#include <cstdio>
#include <exception>
#include <memory>

#include "game/Game.h"
#include "tests/support/GameFixture.h"

// The started game, or null once the reason it could not start is on stderr
// (the tool then exits with 1).
inline std::unique_ptr<GameFixture> startToolGame(const char* program, GameOptions options)
{
    try {
        return std::make_unique<GameFixture>(std::move(options));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Game::startFailure(program, e).c_str());
        return nullptr;
    }
}
