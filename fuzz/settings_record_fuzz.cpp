// "sv.ini": any bytes decoded into a fresh record, and the record written back.
#include "fuzz_support.h"

#include "core/app_state.h"
#include "core/settings_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SettingsRecord first;
    const qsizetype used = SettingsRecordFile::decode(bytes, first);
    Fuzz::check(
        used == qMin(bytes.size(), SettingsRecordFile::kRecordSize), "decode uses at most one record");

    const QByteArray written = SettingsRecordFile::encode(first);
    Fuzz::check(written.size() == SettingsRecordFile::kRecordSize, "encode writes one record");
    SettingsRecord second;
    Fuzz::check(
        SettingsRecordFile::decode(written, second) == SettingsRecordFile::kRecordSize, "decode of a record");
    const QByteArray rewritten = SettingsRecordFile::encode(second);
    Fuzz::check(rewritten == written, "decode -> encode -> decode -> encode");

    // A whole record comes back byte for byte, but for the two empty texts (752, 758) that are
    // always written empty and the four unused bytes at the end.
    if (bytes.size() >= SettingsRecordFile::kUsedSize) {
        QByteArray expected = bytes.left(SettingsRecordFile::kUsedSize);
        expected.replace(752, 2, QByteArray(2, '\0'));
        expected.replace(758, 2, QByteArray(2, '\0'));
        Fuzz::check(written.left(SettingsRecordFile::kUsedSize) == expected, "a whole record is kept");
        Fuzz::check(written.mid(SettingsRecordFile::kUsedSize) == QByteArray(4, '\0'), "unused end bytes");
    }
    return 0;
}
