// The routines of text_utils.h that take outside text (pages, addresses, form data, dates).
#include "fuzz_support.h"

#include "core/app_error.h"
#include "core/text_utils.h"

#include <QStringList>

using namespace TextUtils;

// One input runs one routine, picked by which, with a, b, other and text as raw material. Most
// cases drop the result: they only show that the call ends without a crash and throws nothing but
// AppError, since any other exception passes the catch and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool utf16 = in.ConsumeBool();
    // Values 0 to 30 have a case and 31 alone reaches default. A new case 31 would take that value
    // away from LoadSeparatorSet unless the upper bound grows with it.
    const int which = in.ConsumeIntegralInRange(0, 31);
    // Runs from below zero to 300 so that positions before the start and, for shorter texts, past
    // the end are tried.
    const int a = in.ConsumeIntegralInRange(-5, 300);
    const int b = in.ConsumeIntegralInRange(-5, 300);
    const QString other = Fuzz::consumeText(in, utf16, 64);
    const QString text = Fuzz::text(in.ConsumeRemainingBytesAsString(), utf16);

    try {
        switch (which) {
        case 0:
            SubstringInclusive(text, a, b);
            break;
        case 1:
            SubstringUpTo(text, a, b);
            break;
        case 2:
            TextAfterLast(text, other);
            break;
        case 3:
            Fuzz::check(text.startsWith(FolderPart(text)) && text.endsWith(FileNamePart(text)), "path parts");
            break;
        case 4:
            TimeOfDayText(text);
            break;
        case 5:
            KeepEnds(text, a);
            break;
        case 6:
            Fuzz::check(!ImageFileName(text).contains(QLatin1Char(' ')), "ImageFileName leaves no blank",
                Fuzz::show(text));
            break;
        case 7: {
            const QString spaced = UnderscoresToSpaces(text);
            // The size check makes the swap one for one: "a_+b" must come back as four characters,
            // with two blanks in the middle.
            Fuzz::check(!spaced.contains(QLatin1Char('_')) && !spaced.contains(QLatin1Char('+'))
                    && spaced.size() == text.size(),
                "UnderscoresToSpaces turns every \"_\" and \"+\" into a blank", Fuzz::show(text));
            break;
        }
        case 8:
            CountOccurrences(other, text);
            break;
        case 9:
            HasDigit(text);
            break;
        case 10:
            FirstNumber(text);
            break;
        case 11:
            KeywordNear(text, a, other, b);
            break;
        case 12:
            // Odd numbers count as true even when negative: -5 % 2 is -1, so a = -5 picks ">".
            FindAnyToken(text, other, a % 2 ? QStringLiteral(">") : QStringLiteral("<"), b % 2 ? -1 : 1);
            break;
        case 13:
            // b does two jobs: its parity picks -1 or 1 and its value is the last argument, so b =
            // 7 passes -1 together with 7.
            SeparatorPosition(a, b % 2 ? -1 : 1, text, other, b);
            break;
        case 14:
            WordAt(text, a);
            break;
        case 15:
            // The third argument is the first half of other, so the two share their beginning; it
            // is empty when other has fewer than two characters.
            ParagraphCut(text, other, other.left(other.size() / 2));
            break;
        case 16:
            HexToByte(text.left(4));
            break;
        case 17:
            PercentDecode(text);
            break;
        case 18:
            FormDecode(text);
            break;
        case 19:
            EscapeAmpersand(text);
            break;
        case 20:
            AttributeValue(text);
            break;
        case 21:
            StripMarkup(text);
            break;
        case 22:
            WithOrdinalSuffix(text);
            break;
        case 23:
            PriceText(text);
            break;
        case 24:
            TidyList(text);
            break;
        case 25:
            PickRandomChoices(text);
            break;
        case 26:
            ApplyRules(text, other);
            break;
        case 27:
            // The first 8 characters and the next 4 become separate arguments; a text of 8 or
            // fewer leaves the last one empty.
            TodayAtTime(text.left(8), other, text.mid(8, 4));
            break;
        case 28:
            DateFromText(text);
            break;
        case 29:
            isNumeric(text);
            break;
        case 30: {
            // The lines stay in the order they came, so InsertSorted also meets unsorted lists. An
            // empty text still gives a list with one empty entry.
            QStringList list = text.split(QLatin1Char('\n'));
            InsertSorted(list, other, text);
            break;
        }
        default:
            LoadSeparatorSet(text);
            break;
        }
    } catch (const AppError&) {
        // Bad times, dates and starts are reported to the caller: the expected failure.
    }
    return 0;
}
