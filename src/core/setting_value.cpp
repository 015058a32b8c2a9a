/*
 * Reduces a QVariant to one number, on which both the truth test and the comparison rest.
 */
#include "core/setting_value.h"

#include "core/number_text.h"

double settingNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("True"))
            return -1;
        if (text == QLatin1String("False"))
            return 0;
        return NumberText::leadingNumber(text);
    }
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok ? n : 0;
}

bool settingTrue(const QVariant& value)
{
    const double n = settingNumber(value);
    return n == -1 || n == 1;
}

bool settingEquals(const QVariant& value, int n)
{
    // A true value counts -1, so it equals -1 and not 1, though settingTrue accepts both.
    return settingNumber(value) == n;
}
