#pragma once

#include "core/support_contact.h"

// The support address as a distributor sets it, for the length of a test; the build's own
// (empty unless set) again after it.
class SupportAddressSet {
public:
    explicit SupportAddressSet(const QString& address = QStringLiteral("help@example.org"))
    {
        SupportContact::setAddress(address);
    }
    ~SupportAddressSet() { SupportContact::reset(); }
    SupportAddressSet(const SupportAddressSet&) = delete;
    SupportAddressSet& operator=(const SupportAddressSet&) = delete;
};
