/*
 * Installs itself as the current UiPort while it lives and stores messages as strings a test can
 * compare.
 */
#include "support/recording_ui_port.h"

RecordingUiPort::RecordingUiPort()
{
    UiPort::install(this);
}

RecordingUiPort::~RecordingUiPort()
{
    UiPort::install(nullptr);
}

void RecordingUiPort::addLabMess(const QString& text, const QString& level)
{
    scroller.append(level + QStringLiteral(": ") + text);
}

void RecordingUiPort::showMessage(const QString& text)
{
    messages.append(text);
}
