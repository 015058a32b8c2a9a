/*
 * Stands in for the main window's port and turns calls into counters, lists and a stored position
 * that a test reads directly. Nothing resets the records, so they add up over the object's
 * lifetime.
 */
#pragma once

#include "core/ui_port.h"
#include "support/quiet_ui_port.h"

#include <QPoint>
#include <QStringList>

// A UiPort that records what the logic asked of the main window. Installed for its lifetime.
class RecordingUiPort final : public QuietTestUiPort {
public:
    RecordingUiPort();
    ~RecordingUiPort() override;

    void addLabMess(const QString& text, const QString& level) override;
    void showMessage(const QString& text) override;
    void processEvents() override { ++eventRuns; }
    void wakeUpDisplayChanged() override { ++wakeUpRedraws; }
    void showMainWindow() override { ++mainWindowShows; }
    QPoint windowPositionTwips() const override { return position; }
    // Overwrites what windowPositionTwips() returns, so logic that moves the window and then asks
    // for its position gets the new one.
    void moveWindowTwips(QPoint topLeft) override { position = topLeft; }
    // Only counted: unlike a real end, control returns to the caller and the code after the call
    // runs.
    void unloadAllAndEnd() override { ++unloadAllCalls; }
    void endAtOnce(int exitCode) override { endAtOnceCodes.append(exitCode); }

    QStringList scroller; // "<level>: <text>"
    QStringList messages; // message boxes
    int eventRuns = 0;
    int wakeUpRedraws = 0;
    int mainWindowShows = 0;
    int unloadAllCalls = 0;
    QList<int> endAtOnceCodes;
    QPoint position;
};
