#pragma once
#include <memory>

#include "game/scenes/play/PlayerPort.h"

// The game's own player `Sh` as the play screen sees it; null for a player of
// another class.
std::unique_ptr<PlayerPort> shPort(FieldPlayer& player);
