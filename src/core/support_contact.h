#pragma once

#include <QString>

// Where users are sent for help: one address, named by every message that asks the user to get
// in touch (the reset notice, the missing-file and error messages, the report box, the support
// e-mail, the tray's error). Kept here and nowhere else; the default stands until something
// (a packager, a test) sets another.
namespace SupportContact {

// The support e-mail address.
QString address();
// The contact named in messages ("please contact <contact> ..."): the address.
QString contact();

// Sets the address (trimmed); a blank one restores the default.
void setAddress(const QString& address);
// Back to the built-in default.
void reset();

}
