#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Exit code of the program when an error ends it at once, without saving.
constexpr int kEndAtOnceExitCode = 1;

// The central error reporter: tells the user, opens the support e-mail and ends the program.
// Out of memory (7, 28), file access (75) and disk full (61) show a fixed message and end at
// once without saving (UiPort::endAtOnce); any other number shows the report box, opens the
// support e-mail and ends through the quit sequence (UiPort::unloadAllAndEnd), which saves.
void ErrMess(int errn, const QString& proc);

// Opens the support e-mail: subject `titre`, a body beginning with `erreur` followed by the
// time, the start time, the settings line and the last debug entries.
void SendDebug(const QString& titre, const QString& erreur);

// The settings line for the support e-mail (the settings without the personal keys).
void PutSettingsInString(QString& out);

// The settings store installs the builder of its settings line here; until it does, the
// support e-mail carries an empty settings line. The builder is called with forReport = true.
using SettingsLineBuilder = std::function<QString(bool forReport)>;
void setSettingsLineBuilder(SettingsLineBuilder builder);

// The support e-mail's body and address, as SendDebug builds them.
QString supportMailBody(const QString& erreur);
// Every part is percent-encoded, so nothing in the body can end it or add header fields.
QUrl supportMailUrl(const QString& titre, const QString& body);
