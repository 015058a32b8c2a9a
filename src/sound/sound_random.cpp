/*
 * Picks an index below a count, from an installed function if there is one, otherwise from a
 * generator seeded on first use.
 */
#include "sound/sound_random.h"

#include <QRandomGenerator>

namespace {

std::function<int(int)>& installed()
{
    static std::function<int(int)> pick;
    return pick;
}

}

int soundRandomIndex(int count)
{
    if (count <= 0)
        return 0;
    if (installed()) {
        const int i = installed()(count);
        // With count 3, a pick of 3 or -1 becomes 0.
        return i < 0 || i >= count ? 0 : i;
    }
    static QRandomGenerator generator(QRandomGenerator::system()->generate());
    return int(generator.bounded(quint32(count)));
}

void installSoundRandom(std::function<int(int)> pick)
{
    installed() = std::move(pick);
}
