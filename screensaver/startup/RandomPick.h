#pragma once

#include <functional>

namespace saver {

// Draws an index in [0, count) for a count of at least 1. Tests give a fixed
// sequence; the program draws from the system generator, seeded at start.
using RandomPick = std::function<int(int count)>;

int systemRandomPick(int count);

} // namespace saver
