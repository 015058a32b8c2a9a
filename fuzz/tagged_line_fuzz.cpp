// Tagged lines ("reminders.txt", the radio list, "news.ini") read with Contenu and RecordField.
#include "fuzz_support.h"

#include "core/number_text.h"
#include "core/tagged_line.h"

namespace {

// A value that no rule touches: no terminator, no escape.
bool plainValue(const QString& value)
{
    for (QChar ch : value) {
        if (ch == QLatin1Char('#') || ch == QChar(0x00B6) || ch == QChar(0x00A7) || ch == QLatin1Char('_'))
            return false;
    }
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool utf16 = in.ConsumeBool();
    const QString tag = Fuzz::consumeText(in, utf16, 64);
    const QString line = Fuzz::text(in.ConsumeRemainingBytesAsString(), utf16);

    const QString contenu = Contenu(tag, line);
    const QString field = RecordField(tag, line);
    if (!line.contains(QLatin1Char('#')))
        Fuzz::check(contenu.isEmpty() && field.isEmpty(), "a line without a tag gives no value");

    // A plain value written after its tag reads back trimmed, whatever the tag.
    if (tag.size() > 1 && plainValue(line) && !tag.contains(QLatin1Char('#'))
        && !tag.contains(QChar(0x00B6))) {
        const QString written = QLatin1Char('#') + tag + line;
        Fuzz::check(Contenu(tag, written) == NumberText::trimBlanks(line), "Contenu of a plain value",
            Fuzz::show(written));
    }
    return 0;
}
