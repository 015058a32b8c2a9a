#include "core/support_contact.h"

namespace {
const QString kBuiltAddress = QStringLiteral(SOLVANE_SUPPORT_ADDRESS).trimmed();

QString& addressValue()
{
    static QString value = kBuiltAddress;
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

bool offered()
{
    return !addressValue().isEmpty();
}

QString offer(const QString& before, const QString& after)
{
    return offered() ? before + addressValue() + after : QString();
}

void setAddress(const QString& address)
{
    addressValue() = address.trimmed();
}

void reset()
{
    addressValue() = kBuiltAddress;
}

}
