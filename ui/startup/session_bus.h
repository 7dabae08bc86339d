#pragma once

// Where no D-Bus session bus can be found, says so in the environment, so that asking for one
// (Qt's screen-reader bridge does, as soon as the window is built) starts none. Where one can be
// found, changes nothing. To be called before the application object is made.
void keepFromLaunchingASessionBus();
