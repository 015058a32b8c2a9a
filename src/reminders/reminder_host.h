#pragma once

#include <QString>

// What the reminder windows need of the rest of the program. The shell implements it and hands
// it to each window it makes.
class ReminderHost {
public:
    virtual ~ReminderHost() = default;

    // Starts ringing a sound slot for a shown reminder: 2 regular, 3 extreme, 7 silent.
    virtual void StarterAlarme(int slot) = 0;
    // Stops the sound a reminder rang once the last shown reminder is handled. Must leave a
    // running countdown and a snoozed wake-up alarm as they are.
    virtual void stopReminderSound() = 0;
    // The reminder list changed (a reminder was added, done, deleted or put off): the reminders
    // tab lists the sorted reminders again.
    virtual void remindersChanged() = 0;
};
