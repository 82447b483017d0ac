#pragma once

#include <chrono>
#include <functional>

// Runs the event loop until the condition holds or the bound has passed;
// returns the condition. The bound only keeps a broken test from hanging.
bool RunEventsUntil(const std::function<bool()> &condition, std::chrono::milliseconds bound);
