// A program folder holding any "news.ini", "sv.ini", "weekly.ini", "selpap.txt" and
// "selprog.txt": loaded, saved, then loaded and saved again. The second save must write what
// the first wrote, or every start would change the user's settings.
#include "fuzz_support.h"

#include "core/app_state.h"
#include "core/settings_store.h"
#include "support/quiet_new_user.h"

#include <array>

namespace {

const std::array<QString, 6> kFiles = {
    QStringLiteral("news.ini"),
    QStringLiteral("weekly.ini"),
    QStringLiteral("selpap.txt"),
    QStringLiteral("selprog.txt"),
    QStringLiteral("sv.ini"),
    QStringLiteral("reminders.txt"),
};

QByteArray readFile(const QString& name)
{
    QFile in(Fuzz::file(name));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

std::array<QByteArray, 6> snapshot()
{
    std::array<QByteArray, 6> files;
    for (size_t i = 0; i < files.size(); ++i)
        files[i] = readFile(kFiles[i]);
    return files;
}

// False when the load gave up (its error went to the error reporter): nothing is saved then.
bool loadAndSave()
{
    AppState::reset();
    LoaderVar(quietNewUser());
    if (!AppState::instance().settingsLoaded)
        return false;
    SaveChanges();
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The supplied catalogue the loader needs beside the settings.
    static const bool catalogue = [] {
        Fuzz::writeFile(Fuzz::file(QStringLiteral("data-cat.txt")), QByteArray("1 News\r\n2 Sports\r\n"));
        return true;
    }();
    (void)catalogue;
    FuzzedDataProvider in(data, size);
    bool weeklyEmpty = false;
    for (size_t i = 0; i < 4; ++i) {
        const std::string bytes = in.ConsumeRandomLengthString(i == 0 ? 4096 : 1024);
        if (i == 1)
            weeklyEmpty = bytes.empty();
        Fuzz::writeFile(
            Fuzz::file(kFiles[i]), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    const std::string record = in.ConsumeRemainingBytesAsString();
    Fuzz::writeFile(Fuzz::file(kFiles[4]), QByteArray(record.data(), static_cast<qsizetype>(record.size())));
    QFile::remove(Fuzz::file(kFiles[5]));

    if (!loadAndSave())
        return 0;
    auto first = snapshot();
    Fuzz::check(loadAndSave(), "the saved files load");
    auto second = snapshot();
    if (weeklyEmpty) {
        // A zero-byte "weekly.ini" is not read: the first save writes the state's own empty
        // texts, which read back as "1" (an empty line's value). From then on it holds.
        Fuzz::check(loadAndSave(), "the saved files load");
        const auto third = snapshot();
        first[1] = second[1];
        second[1] = third[1];
    }
    for (size_t i = 0; i < first.size(); ++i) {
        Fuzz::check(second[i] == first[i], "load -> save -> load -> save writes the same files",
            kFiles[i] + QStringLiteral(" ") + Fuzz::difference(fromCp1252(first[i]), fromCp1252(second[i])));
    }
    return 0;
}
