// The splitters of newspaper entries, title-address lines, link entries and headline words.
#include "fuzz_support.h"

#include "news/clipping.h"
#include "news/link_extractor.h"
#include "news/page_opener.h"
#include "news/page_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The provider takes the flag and the number from the end of the input, so the text still
    // begins at its first byte and seed files stay readable.
    FuzzedDataProvider in(data, size);
    const bool utf16 = in.ConsumeBool();
    // Reaches below zero and far past most texts, to try word numbers that do not exist.
    const int n = in.ConsumeIntegralInRange(-2, 10002);
    const QString text = Fuzz::text(in.ConsumeRemainingBytesAsString(), utf16);

    const QString name = PageText::GetName(text);
    const QString url = GetURL(text);
    // With an '@' present, the two parts must be shorter together than the entry, since the '@'
    // belongs to neither. Without one, this check passes.
    Fuzz::check(name.size() + url.size() < text.size() || !text.contains(QLatin1Char('@')),
        "name and address lie around the '@'");
    // An empty part passes, because contains() is true for an empty string.
    Fuzz::check(text.contains(url) && text.contains(name), "the parts come from the entry");
    Fuzz::check(text.contains(PageText::ExURL(text)) && text.contains(PageText::ExTitre(text)),
        "the line's parts come from it");

    Fuzz::check(text.contains(titre(text)) && text.contains(Adresse(text)), "link entry parts come from it");
    Fuzz::check(nom(text).size() <= text.size(), "the shown name is no longer than the entry");

    const QString word = Cliplet::GetWord(text, n);
    Fuzz::check(word.size() <= text.size(), "a word lies within the title");
    // The result counts from 1, and 0 means not found: "a/b" may give 2, where text[1] is the '/'.
    const int r = Cliplet::Rindex(text, QStringLiteral("/"));
    Fuzz::check(
        r >= 0 && r <= text.size() && (r == 0 || text[r - 1] == QLatin1Char('/')), "Rindex points at a '/'");
    const QString value = Cliplet::getcont(text);
    Fuzz::check(!value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('>')),
        "an attribute value has no quote or '>'");
    return 0;
}
