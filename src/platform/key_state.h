#pragma once

// Whether a key is held down right now (the space bar snoozes a ringing alarm).
class KeyState {
public:
    virtual ~KeyState() = default;
    // False where the desktop does not tell other programs the keyboard's state (Wayland).
    virtual bool supported() { return true; }
    // The space bar is held down now.
    virtual bool spaceDown() = 0;
};
