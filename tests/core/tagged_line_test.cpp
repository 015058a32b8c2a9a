#include "core/tagged_line.h"

#include <gtest/gtest.h>

namespace {
// Test texts are written in UTF-8; "§" and "¶" are the cp1252 characters 167 and 182.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}
}

TEST(TaggedLine, ContenuReadsFieldsByTheLineRules)
{
    struct Case {
        const char* tag;
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        { "D", "#D 12/24/2026 7:00:00 AM #L Dentist #S 1", "12/24/2026 7:00:00 AM" },
        { "d", "#D 12/24/2026 #L Dentist", "12/24/2026" }, // one letter: capital tag
        { "L", "#D 1 #L Dentist", "Dentist" }, // last field: to the end, trimmed
        { "L", "#D 1 #L   Dentist   ", "Dentist" },
        { "X", "#D 1 #L Dentist", "" }, // absent
        { "D", "", "" },
        { "D", "#D", "" }, // empty value
        { "fai =", " #FAI = MyISP #Heures = 7", "" }, // a longer tag keeps its case
        { "FAI =", " #FAI = MyISP #Heures = 7", "MyISP" },
        { "Heures =", " #FAI = MyISP #Heures = 7 #minutes = 30", "7" },
        { "L", "#L one¶ #S 2", "one" }, // "¶" ends the field
        { "L", "#L one #S two¶ #T x", "one #S two" }, // a later "¶" stretches over "#"
        { "L", "#L¶x #S 2", "¶x" }, // "¶" right after the tag with "#" after it
        { "L", "#L¶x", "" }, // ...and without "#"
        { "S", "#S first #S second", "first" }, // only the first field is reachable
        { "M", "#M _", " " },
        { "M", "#M __", "  " },
        { "M", "#M _T", " \b" },
        { "M", "#M a_b", "a_b" }, // "_" inside a value stays
        { "M", "#M _chr_65", "A" },
        { "M", "#M _chr_95", " " }, // the code of "_" ends as a blank
        { "M", "#M _chr_128", "€" }, // codes are cp1252
        { "M", "#M _chr_300", "_chr_300" }, // no such character: kept as written
        { "M", "#M _chr_-1", "_chr_-1" },
        { "M", "#M a§b", "a&#149;b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 in '%2'").arg(u(c.tag), u(c.line)).toStdString());
        EXPECT_EQ(Contenu(u(c.tag), u(c.line)), u(c.expected));
    }
}

TEST(TaggedLine, ContenuTurnsUpToTwentySectionSigns)
{
    const QString line = QStringLiteral("#K ") + QString(21, QChar(0xA7));
    EXPECT_EQ(Contenu(QStringLiteral("K"), line), QStringLiteral("&#149;").repeated(20) + QChar(0xA7));
}

TEST(TaggedLine, ContenuLeavesItsArgumentsAlone)
{
    const QString tag = QStringLiteral("d");
    const QString line = QStringLiteral("#D x");
    Contenu(tag, line);
    EXPECT_EQ(tag, QStringLiteral("d"));
    EXPECT_EQ(line, QStringLiteral("#D x"));
}

TEST(TaggedLine, RecordFieldIgnoresCaseAndKeepsTheLinesOwnText)
{
    struct Case {
        const char* tag;
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        { "W", "#w http://radio.example/Stream #T Radio One #C Pop", "http://radio.example/Stream" },
        { "t", "#W http://a #T Radio One #C Pop", "Radio One" },
        { "C", "#W http://a #T Radio One #c Pop", "Pop" },
        { "Name", "#NAME Value", "Value" }, // longer tags ignore case too
        { "W", "#T Radio", "" },
        { "T", "#T Radio¶ #C x", "Radio" },
        { "T", "#T Radio #C Jazz¶", "Radio #C Jazz" },
        { "T", "#T _", " " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(RecordField(u(c.tag), u(c.line)), u(c.expected));
    }
}

TEST(TaggedLine, RecordFieldLooksForTheEndOneCharacterEarlier)
{
    // An empty tag puts the search start on the character right after "#": a "#" there ends the
    // field for the radio reader, while Contenu looks one character further.
    EXPECT_EQ(RecordField(QString(), QStringLiteral("#ab#cd")), QStringLiteral("ab"));
    EXPECT_EQ(Contenu(QString(), QStringLiteral("##x #y")), QStringLiteral("#x"));
    EXPECT_EQ(RecordField(QString(), QStringLiteral("##x #y")), QString());
}
