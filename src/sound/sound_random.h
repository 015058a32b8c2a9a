#pragma once

#include <functional>

// The random picks of the sound side (playlist files, CD tracks): one generator, seeded once,
// so that picks made within the same second differ. Tests install their own.
int soundRandomIndex(int count); // 0 <= result < count; 0 when count <= 0
void installSoundRandom(std::function<int(int count)> pick); // empty goes back to the real one
