#pragma once
#include <optional>

// Older stages stored some objects under numbers of their own; the editor
// turns them into today's number and first parameter when it loads a slot.
// The second parameter never changes.
struct CurrentForm {
    int no;
    int pram1;
};

// Today's form of a stored cell, or none when the number is current.
std::optional<CurrentForm> currentFormOf(int storedNo, int storedPram1);
