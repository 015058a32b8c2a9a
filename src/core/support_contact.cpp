/*
 * Holds one process-wide support address that is never blank: setting a blank or all-space value
 * brings the default back, and other values are stored trimmed.
 */
#include "core/support_contact.h"

namespace {
const QString kDefaultAddress = QStringLiteral("support@solvane.invalid");

QString& addressValue()
{
    static QString value = kDefaultAddress;
    return value;
}
}

namespace SupportContact {

QString address()
{
    return addressValue();
}

QString contact()
{
    return addressValue();
}

void setAddress(const QString& address)
{
    addressValue() = address.trimmed().isEmpty() ? kDefaultAddress : address.trimmed();
}

void reset()
{
    addressValue() = kDefaultAddress;
}

}
