#pragma once

#include <QString>

// Where users are sent for help: one address, named by every message that asks the user to get
// in touch (the reset notice, the missing-file and error messages, the report box, the support
// e-mail, the tray's error). Kept here and nowhere else. It is the build's setting
// (SOLVANE_SUPPORT_ADDRESS), empty unless whoever distributes the program sets one; while it is
// empty, no message offers a contact.
namespace SupportContact {

// The support e-mail address; empty when none is set.
QString address();
// The contact named in messages ("please contact <contact> ..."): the address.
QString contact();
// Whether an address is set.
bool offered();
// `before`, the address and `after`; nothing while no address is set.
QString offer(const QString& before, const QString& after = QString());

// Sets the address (trimmed); a blank one leaves none.
void setAddress(const QString& address);
// Back to the build's setting.
void reset();

}
