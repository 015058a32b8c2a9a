// The first line of "news.ini" read into a fresh state, and the line written from what was read.
#include "fuzz_support.h"

#include "core/app_state.h"
#include "core/settings_line.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool utf16 = in.ConsumeBool();
    const int format = in.ConsumeIntegralInRange(-1, 2);
    QString line = Fuzz::text(in.ConsumeRemainingBytesAsString(), utf16);
    // The settings line is the first line of the file: it holds no line end.
    const qsizetype end = line.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (end >= 0)
        line.truncate(end);

    AppState first;
    first.formatOption = format;
    SettingsLine::read(line, first);
    SettingsLine::holdsAnyKey(line);
    SettingsLine::build(first, SettingsLine::Purpose::Report);

    // What a save writes from the loaded state must load back to the same state: the next save
    // writes the same line (otherwise every start drifts the settings).
    const QString written = SettingsLine::build(first);
    Fuzz::check(SettingsLine::holdsAnyKey(written), "a written line holds its keys");
    AppState second;
    second.formatOption = format;
    SettingsLine::read(written, second);
    const QString rewritten = SettingsLine::build(second);
    Fuzz::check(rewritten == written, "build -> read -> build", Fuzz::difference(written, rewritten));
    return 0;
}
