// Where a window can open, found by trying each display rather than by reading its variable.
#pragma once

#include <string>

namespace brevund {

// Qt's platform list ("xcb", "wayland;xcb", or QT_QPA_PLATFORM's own) less the entries whose display
// server does not answer; empty when no window can open. Entries that need no display server
// (offscreen, vnc, ...) are kept as they are.
std::string reachableWindowPlatforms();

}  // namespace brevund
