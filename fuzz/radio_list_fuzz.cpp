// The radio station list "data-rad.txt" as the selector reads it.
#include "fuzz_support.h"

#include "sound/radio_stations.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The list goes through a real file because the reader takes a path.
    Fuzz::writeFile(Fuzz::file(RadioList::kFileName), bytes);
    const StationList list = RadioList::read(Fuzz::file(RadioList::kFileName));

    Fuzz::check(list.stations.size() <= RadioList::kMaxStations, "at most 500 stations");
    for (const RadioStation& s : list.stations) {
        Fuzz::check(isStreamAddress(s.address), "only http(s) addresses", Fuzz::show(s.address));
        // Asks QUrl as well, so a mistake in isStreamAddress, which the reader may share, does not
        // hide itself.
        const QString scheme = QUrl(s.address).scheme().toLower();
        Fuzz::check(scheme == QLatin1String("http") || scheme == QLatin1String("https"), "scheme",
            Fuzz::show(s.address));
        // Codes 0 to 31 fail, so a tab (9) is caught. A space (32) passes here, and the trim check
        // below then allows it only inside the address.
        for (QChar c : s.address)
            Fuzz::check(c.unicode() >= 33 || c == QLatin1Char(' '), "no control character in an address",
                Fuzz::show(s.address));
        Fuzz::check(s.address == s.address.trimmed(), "addresses are trimmed", Fuzz::show(s.address));
    }
    // Requires exactly one note. A file with content but no usable station is not held to any
    // note.
    if (bytes.isEmpty())
        Fuzz::check(list.stations.isEmpty() && list.notes == QStringList { RadioList::kMissing },
            "an empty file says so");
    return 0;
}
