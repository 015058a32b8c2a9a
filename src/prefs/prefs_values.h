#pragma once

#include "alarm/wake_time.h"

#include <QVariant>

// A flag setting written back from a check box: the stored value is kept while it already
// means the same, so a commit of an untouched box leaves the file as it was.
inline QVariant keptFlag(const QVariant& stored, bool on)
{
    if (stored.isValid() && settingTrue(stored) == on)
        return stored;
    return on ? 1 : 0;
}
