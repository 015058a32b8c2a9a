#include "core/support_contact.h"

namespace {
const QString kDefaultAddress = QStringLiteral("support@solvane.invalid");

QString& addressValue()
{
    static QString value = kDefaultAddress;
    return value;
}

QString& contactValue()
{
    static QString value;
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
    return contactValue().isEmpty() ? addressValue() : contactValue();
}

void setAddress(const QString& address)
{
    addressValue() = address.trimmed().isEmpty() ? kDefaultAddress : address.trimmed();
}

void setContact(const QString& contact)
{
    contactValue() = contact.trimmed();
}

void reset()
{
    addressValue() = kDefaultAddress;
    contactValue().clear();
}

}
