/*
 * Runs one table of stored values through settingNumber, settingTrue, ReturnFalseTrue and
 * settingEquals and requires them to agree. A second test sends truth values through the text that
 * SettingsLine writes and asks the same questions of the result.
 */
#include "core/setting_value.h"
#include "core/settings_line.h"
#include "core/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case {
    const char* name;
    QVariant value;
    double number;
    // In the table this is true exactly where number is 1 or -1; "2" counts as a number but not as
    // true.
    bool truth;
};

const Case kCases[] = {
    { "missing", QVariant(), 0, false },
    { "empty text", QString(), 0, false },
    { "blank text", QStringLiteral("  "), 0, false },
    { "bool true", true, -1, true },
    { "bool false", false, 0, false },
    { "True as stored", QStringLiteral("True"), -1, true },
    { "False as stored", QStringLiteral("False"), 0, false },
    { "true in lower case is no truth text", QStringLiteral("true"), 0, false },
    { "TRUE in capitals is no truth text", QStringLiteral("TRUE"), 0, false },
    { "minus one", QStringLiteral("-1"), -1, true },
    { "one", QStringLiteral("1"), 1, true },
    { "number 1", 1, 1, true },
    { "number -1", -1, -1, true },
    { "two is not true", QStringLiteral("2"), 2, false },
    { "leading number", QStringLiteral("1abc"), 1, true },
    { "no number", QStringLiteral("abc"), 0, false },
    { "decimal", QStringLiteral("0.5"), 0.5, false },
};

}

TEST(SettingValue, EveryValueCountsTheSameForNumbersTruthAndComparisons)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settingNumber(c.value), c.number);
        EXPECT_EQ(settingTrue(c.value), c.truth);
        EXPECT_EQ(ReturnFalseTrue(c.value), c.truth);
        EXPECT_EQ(settingEquals(c.value, -1) || settingEquals(c.value, 1), c.truth);
        // settingEquals is asked with an int here. For 0.5 the cast would give 0 and compare with
        // a different number, so fractions are skipped.
        if (c.number == std::trunc(c.number)) {
            EXPECT_TRUE(settingEquals(c.value, int(c.number)));
        }
    }
}

TEST(SettingValue, ATruthValueWrittenToTheFileReadsBackTheSame)
{
    // The settings line writes truth values as "True"/"False"; whatever reads the text back
    // must see the value that was written, as a number and as a truth value.
    for (const bool b : { true, false }) {
        const QVariant written = SettingsLine::valueText(QVariant(b));
        EXPECT_EQ(settingTrue(written), b);
        EXPECT_EQ(settingNumber(written), settingNumber(QVariant(b)));
        // A written true must still equal -1, the number a bool true counts as, although it is now
        // the text "True".
        EXPECT_EQ(settingEquals(written, -1), b);
    }
}
