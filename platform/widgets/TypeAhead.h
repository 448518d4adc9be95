#pragma once
#include <chrono>
#include <string>
#include <vector>

// The letters typed into a list to jump to a name: they add up while the user keeps typing, and start
// again after a pause of the desktop's keyboard input interval.
class TypeAhead {
public:
    // Adds typed text; returns everything typed since the last pause.
    const std::string& Type(const std::string& text);

private:
    std::string FTyped;
    std::chrono::steady_clock::time_point FLastTyped;
};

// The entry to jump to for typed text: the first, from start on and around, whose text begins with it,
// letter case ignored. The same letter typed again steps to the next entry that begins with it. -1: none.
int FindTyped(const std::vector<std::string>& items, const std::string& typed, int current);
