// The page text cleaners and the escapes for built pages and tagged lines, on any text.
#include "fuzz_support.h"

#include "core/number_text.h"
#include "core/tagged_line.h"
#include "news/page_text.h"

// Runs each page text cleaner on the same text and checks one property of its result, then joins
// two escaped values into a tagged line and reads the address back with Contenu. The cleaners do
// not feed each other: each starts from the untouched text, so a failure points at a single
// routine. The address is drawn before the text, which takes the rest of the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool utf16 = in.ConsumeBool();
    const QString address = Fuzz::consumeText(in, utf16, 256);
    const QString text = Fuzz::text(in.ConsumeRemainingBytesAsString(), utf16);

    const QString general = PageText::CleanerGen(text);
    Fuzz::check(general.size() == text.size(), "CleanerGen keeps the length");
    // The blanking is only promised for the first 100, so a text with 101 semicolons is checked
    // for its length alone.
    if (text.count(QLatin1Char(';')) <= 100)
        Fuzz::check(!general.contains(QLatin1Char(';')), "up to 100 ';' are blanked");

    const QString untagged = PageText::OterTags(text);
    Fuzz::check(untagged.size() <= text.size(), "OterTags only removes");
    // Tag removal has a bound as well: with 10000 or more '<' in the text, leftovers are accepted.
    if (text.count(QLatin1Char('<')) < 10000)
        Fuzz::check(!untagged.contains(QLatin1Char('<')), "OterTags leaves no '<'", Fuzz::show(untagged));

    const QString name = PageText::CleanerNom(text);
    Fuzz::check(name == NumberText::trimBlanks(name), "CleanerNom trims");
    const QString ex = PageText::CleanerEx(text);
    // A text with 12 quotes must keep 2, and one with 10 or fewer must keep none, hence the floor
    // at zero.
    Fuzz::check(ex.count(QLatin1Char('"')) == qMax<qsizetype>(0, text.count(QLatin1Char('"')) - 10),
        "CleanerEx blanks 10 quotes");

    // TronquerPass cuts its argument in place, so it gets a copy and the full text stays available
    // for the prefix test.
    QString buffer = text;
    PageText::TronquerPass(buffer);
    Fuzz::check(!buffer.contains(PageText::kEndMarker) && text.startsWith(buffer),
        "TronquerPass cuts before the marker");

    const QString html = PageText::htmlEscaped(text);
    for (const char c : { '<', '>', '"', '\'' })
        Fuzz::check(!html.contains(QLatin1Char(c)), "no markup character survives the escape");

    // A tagged line built from page text reads back the address it was given.
    const QString title = PageText::tagFieldSafe(text);
    const QString safeAddress = PageText::tagAddressSafe(address);
    Fuzz::check(!title.contains(QLatin1Char('#')) && !safeAddress.contains(QLatin1Char('#')),
        "no field can start inside");
    // With title "a" and address " b " the line is "#N a#U  b ", and field U must read back as
    // "b", without the outer blanks.
    const QString line = QStringLiteral("#N ") + title + QStringLiteral("#U ") + safeAddress;
    const QString trimmed = NumberText::trimBlanks(safeAddress);
    if (trimmed != QLatin1String("_") && trimmed != QLatin1String("__") && trimmed != QLatin1String("_T"))
        Fuzz::check(
            Contenu(QStringLiteral("U"), line) == trimmed, "the address field reads back", Fuzz::show(line));
    (void)Contenu(QStringLiteral("N"), line);
    return 0;
}
