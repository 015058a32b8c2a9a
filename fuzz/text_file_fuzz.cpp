// Text files of the program folder: cp1252 decoding and encoding, and the line readers.
#include "fuzz_support.h"

#include "core/cp1252.h"
#include "core/list_files.h"
#include "core/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const auto limitChoice = in.ConsumeIntegral<uint16_t>();
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QByteArray bytes(rest.data(), static_cast<qsizetype>(rest.size()));

    // Every byte has one character and comes back from it.
    const QString decoded = fromCp1252(bytes);
    Fuzz::check(decoded.size() == bytes.size(), "one character per byte");
    Fuzz::check(toCp1252(decoded) == bytes, "cp1252 bytes -> text -> bytes");
    // Any text encodes to one byte per character, and the encoded form is stable.
    const QString anyText = Fuzz::text(rest, true);
    const QByteArray encoded = toCp1252(anyText);
    Fuzz::check(encoded.size() == anyText.size(), "one byte per character");
    Fuzz::check(toCp1252(fromCp1252(encoded)) == encoded, "text -> bytes -> text -> bytes");

    const QString path = Fuzz::file(QStringLiteral("lines.txt"));
    Fuzz::writeFile(path, bytes);
    bool exists = false;
    const QStringList lines = TextFile::readLines(path, &exists);
    Fuzz::check(exists, "the file exists");
    for (const QString& line : lines)
        Fuzz::check(
            !line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')), "no line end in a line");
    Fuzz::check(
        ListFiles::readLinesLimited(path, ListFiles::kListReadLimit) == lines, "the limited reader agrees");

    // A smaller limit keeps whole lines from the start.
    const qint64 limit = limitChoice % (bytes.size() + 2);
    bool truncated = false;
    const QStringList head = ListFiles::readLinesLimited(path, limit, &truncated);
    Fuzz::check(truncated == (bytes.size() > limit), "truncated exactly when over the limit");
    Fuzz::check(head.size() <= lines.size() && head == lines.mid(0, head.size()),
        "a limited read is a prefix", QStringLiteral("limit %1").arg(limit));

    // Written back, the lines read the same.
    TextFile::writeLines(path, lines);
    Fuzz::check(TextFile::readLines(path) == lines, "read -> write -> read");
    return 0;
}
