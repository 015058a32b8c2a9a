// Cue sheets checked before an image is opened: nothing outside the cue sheet's folder passes.
#include "fuzz_support.h"

#include "platform/cue_sheet.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs on the first input only, as libFuzzer calls this function again and again in one
    // process. Two files lie in the disc folder, one with a space in its name, and a third lies
    // beside the folder as a target for names such as "../outside.bin".
    static const bool prepared = [] {
        const QString disc = Fuzz::file(QStringLiteral("disc"));
        QDir().mkpath(disc);
        Fuzz::writeFile(disc + QStringLiteral("/disc.bin"), QByteArray(2352, '\0'));
        Fuzz::writeFile(disc + QStringLiteral("/my disc.bin"), QByteArray(2352, '\0'));
        Fuzz::writeFile(Fuzz::file(QStringLiteral("outside.bin")), QByteArray(2352, '\0'));
        return true;
    }();
    (void)prepared;
    const QString disc = Fuzz::file(QStringLiteral("disc"));
    const QByteArray cue(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QStringList names = CueSheet::fileNames(cue);
    QString why;
    const bool accepted = CueSheet::check(cue, disc, &why);
    // Fails both ways: on a refusal without a reason and on an acceptance that gives one.
    Fuzz::check(accepted == why.isEmpty(), "a refusal says why");
    if (accepted) {
        Fuzz::check(!names.isEmpty(), "an accepted sheet names a file");
        for (const QString& n : names) {
            // The folder holds just these two files, so any other accepted name is either missing
            // or outside.
            Fuzz::check(n == QLatin1String("disc.bin") || n == QLatin1String("my disc.bin"),
                "only the files of the folder pass", Fuzz::show(n));
        }
    }
    return 0;
}
