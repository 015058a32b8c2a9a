// Playlist files "<name>.svp": names typed for a new playlist never lead out of the program
// folder, and what is written reads back.
#include "fuzz_support.h"

#include "sound/playlist_file.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool utf16 = in.ConsumeBool();
    // At most 96 bytes, which as UTF-16 still make 48 characters, enough to go past the limit of
    // 30 and exercise the cut.
    const QString typed = Fuzz::consumeText(in, utf16, 96);
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QByteArray bytes(rest.data(), static_cast<qsizetype>(rest.size()));

    const PlaylistFile::NewName answer = PlaylistFile::newPlaylistName(typed, { QStringLiteral("Morning") });
    Fuzz::check(answer.name.size() <= PlaylistFile::kMaxNameLength, "names are cut to 30");
    // Gets the raw typed text, not the cut name from above, so pathFor has to hold off separators
    // and ".." by itself. An empty path is a refusal and leaves nothing to check.
    const QString path = PlaylistFile::pathFor(typed);
    if (!path.isEmpty()) {
        Fuzz::check(QFileInfo(path).absolutePath() == QFileInfo(Fuzz::programFolder()).absoluteFilePath(),
            "a playlist file is in the program folder", Fuzz::show(path));
        Fuzz::check(path.endsWith(QLatin1String(".svp")), "a playlist file ends in .svp", Fuzz::show(path));
    }

    const QStringList entries = PlaylistFile::parse(bytes);
    Fuzz::check(entries.size() <= PlaylistFile::kMaxEntries, "at most kMaxEntries entries");
    for (const QString& e : entries)
        Fuzz::check(!e.contains(QLatin1Char('\r')) && !e.contains(QLatin1Char('\n')), "one entry per line");
    QString error;
    // A refused save is no failure; only a save that reports success must read back the same
    // entries in the same order.
    if (PlaylistFile::SavePL(QStringLiteral("fuzz"), entries, &error)) {
        const QStringList back = PlaylistFile::read(Fuzz::file(QStringLiteral("fuzz.svp")));
        // The detail text is built on every call, even when the check passes; with either list
        // empty it is left out.
        Fuzz::check(back == entries, "a saved playlist reads back",
            back.isEmpty() || entries.isEmpty()
                ? QString()
                : Fuzz::difference(back.join(QLatin1Char('|')), entries.join(QLatin1Char('|'))));
    }
    return 0;
}
