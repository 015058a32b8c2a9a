#pragma once

// Whether a key is held down right now (the space bar snoozes a ringing alarm).
class KeyState
{
public:
    virtual ~KeyState() = default;
    virtual bool spaceDown() = 0;
};
