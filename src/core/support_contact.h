#pragma once

#include <QString>

// Where users are sent for help: the address of the support e-mail and the contact named in
// the error and missing-file messages. Kept here and nowhere else; the defaults stand until
// something (a settings file, a packager) sets other values.
namespace SupportContact {

QString address();
// The contact named in messages ("please contact <contact> ..."); the address unless set.
QString contact();

void setAddress(const QString& address);
void setContact(const QString& contact);
// Back to the built-in defaults.
void reset();

}
