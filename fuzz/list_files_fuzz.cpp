// The list files of the program folder ("weekly.ini", "selpap.txt", "selprog.txt") with any
// content, read as the start reads them and written back as a save writes them.
#include "fuzz_support.h"

#include "core/app_state.h"
#include "core/list_files.h"

namespace {

// Compares two loaded states, not bytes: the first read may drop or change parts of arbitrary
// input, but what the writer makes of the result must load back unchanged.
void weekly(const QByteArray& bytes)
{
    const QString path = Fuzz::file(QStringLiteral("weekly.ini"));
    Fuzz::writeFile(path, bytes);
    AppState first;
    ListFiles::readWeekly(ListFiles::readLinesLimited(path, ListFiles::kListReadLimit), first);

    // Goes to the path that held the fuzz input, so the second read meets the writer's output. It
    // fills a fresh state, where a value that was not written cannot survive from the first read.
    ListFiles::writeWeekly(path, first);
    AppState second;
    ListFiles::readWeekly(ListFiles::readLinesLimited(path, ListFiles::kListReadLimit), second);
    // The days are numbered from 1 to 7; index 0 is not compared.
    for (size_t d = 1; d <= 7; ++d) {
        Fuzz::check(second.weeklyText1[d] == first.weeklyText1[d]
                && second.weeklyText2[d] == first.weeklyText2[d]
                && second.weeklyInt1[d] == first.weeklyInt1[d] && second.weeklyInt2[d] == first.weeklyInt2[d],
            "weekly.ini: write -> read keeps every day",
            QStringLiteral("day %1: '%2' '%3' %4 %5 / '%6' '%7' %8 %9")
                .arg(d)
                .arg(Fuzz::show(first.weeklyText1[d]), Fuzz::show(first.weeklyText2[d]))
                .arg(first.weeklyInt1[d])
                .arg(first.weeklyInt2[d])
                .arg(Fuzz::show(second.weeklyText1[d]), Fuzz::show(second.weeklyText2[d]))
                .arg(second.weeklyInt1[d])
                .arg(second.weeklyInt2[d]));
    }
}

// The same round trip for a list of entries, where order counts too, as whole lists are compared.
void entries(const QString& name, const QByteArray& bytes)
{
    const QString path = Fuzz::file(name);
    Fuzz::writeFile(path, bytes);
    const QStringList list = ListFiles::readEntryList(path);
    // An empty list passes here and must still come back empty from the round trip below.
    for (const QString& entry : list)
        Fuzz::check(ListFiles::isListEntry(entry) && list.count(entry) == 1, "entries qualify, each once");

    ListFiles::writeEntryList(path, list);
    const QStringList again = ListFiles::readEntryList(path);
    Fuzz::check(again == list, "entry list: write -> read keeps it",
        Fuzz::show(list.join(QLatin1Char('|'))) + QStringLiteral("\n")
            + Fuzz::show(again.join(QLatin1Char('|'))));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // The provider takes integers from the end of the data, so the file content starts at the
    // input's first byte. A last byte of 4 gives 4 % 3 = 1 and thus "selpap.txt"; an empty input
    // gives 0, an empty "weekly.ini".
    const int which = in.ConsumeIntegralInRange(0, 2);
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QByteArray bytes(rest.data(), static_cast<qsizetype>(rest.size()));
    switch (which) {
    case 0:
        weekly(bytes);
        break;
    case 1:
        entries(QStringLiteral("selpap.txt"), bytes);
        break;
    default:
        entries(QStringLiteral("selprog.txt"), bytes);
        break;
    }
    return 0;
}
