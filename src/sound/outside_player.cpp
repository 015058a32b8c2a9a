/*
 * Finds an installed player program and runs it as a detached process of its own. The search goes
 * from a target to its table of names, then through the folder list until a file that can be
 * executed turns up. The playing side keeps the process number, its start time and the file last
 * given, and reads /proc before each start to decide whether to leave the process alone, replace
 * it or launch a new one. Since the process is detached, /proc is the one source for its state
 * here.
 */
#include "sound/outside_player.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

namespace {

struct Candidate {
    const char* program;
    const char* flatpak; // the flatpak application name, or nullptr
};

// The players of each kind, the most common first.
const Candidate kMediaPlayers[] = {
    { "totem", "org.gnome.Totem" },
    { "celluloid", "io.github.celluloid_player.Celluloid" },
    { "vlc", "org.videolan.VLC" },
    { "mpv", "io.mpv.Mpv" },
    { "dragon", nullptr },
    { "parole", nullptr },
};
const Candidate kMusicPlayers[] = {
    { "audacious", "org.atheme.audacious" },
    { "qmmp", nullptr },
    { "deadbeef", nullptr },
    { "strawberry", "org.strawberrymusicplayer.strawberry" },
    { "clementine", nullptr },
    { "rhythmbox", "org.gnome.Rhythmbox3" },
};
const Candidate kStreamPlayers[] = {
    { "vlc", "org.videolan.VLC" },
    { "smplayer", "info.smplayer.SMPlayer" },
    { "mplayer", nullptr },
    { "mpv", "io.mpv.Mpv" },
};

// Cleaning the path lets root be "/" itself: "/" + "/" + "usr/bin" gives "//usr/bin", which
// becomes "/usr/bin". Equal folders thus get equal text, which the duplicate check in
// playerSearchFolders relies on.
QString joined(const QString& base, const QString& rest)
{
    return QDir::cleanPath(base + QLatin1Char('/') + rest);
}

bool isProgram(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The fields of /proc/<pid>/stat after the command name: the state and the start time.
bool processState(qint64 pid, char* state, QByteArray* startTime)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    // The command name stands in parentheses and may itself hold blanks or ")", so the split
    // starts after the last ")" of the text.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return false;
    // Skipping ")" and the blank puts field 3 at index 0, so field 22 is at index 22 - 3 = 19 and
    // at least 20 parts are needed.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // state is field 3 of the file, the start time field 22.
    if (fields.size() < 20 || fields.at(0).isEmpty())
        return false;
    *state = fields.at(0).at(0);
    *startTime = fields.at(19);
    return true;
}

} // namespace

QStringList playerSearchFolders(const QString& root, const QString& home, const QString& pathEnv)
{
    QStringList folders;
    // A folder keeps the place where it was first added, so the order of PATH outranks the fixed
    // folders below.
    auto add = [&](const QString& f) {
        if (!f.isEmpty() && !folders.contains(f))
            folders.append(f);
    };
    // Only absolute PATH entries: an empty or relative one would mean the current folder.
    for (const QString& entry : pathEnv.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(entry))
            add(QDir::cleanPath(entry));
    }
    for (const char* f : { "usr/local/bin", "usr/bin", "snap/bin", "var/lib/flatpak/exports/bin" })
        add(joined(root, QString::fromLatin1(f)));
    if (!home.isEmpty()) {
        add(joined(home, QStringLiteral(".local/share/flatpak/exports/bin")));
        add(joined(home, QStringLiteral(".local/bin")));
    }
    const QString opt = joined(root, QStringLiteral("opt"));
    // A missing "opt" folder gives an empty list, hence no entries.
    for (const QString& name : QDir(opt).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        add(joined(opt, name + QStringLiteral("/bin")));
        add(joined(opt, name));
    }
    return folders;
}

QStringList playerSearchFolders()
{
    return playerSearchFolders(QStringLiteral("/"), QDir::homePath(), qEnvironmentVariable("PATH"));
}

QStringList playerCandidates(const QString& target)
{
    auto names = [](const auto& table) {
        QStringList out;
        for (const Candidate& c : table) {
            out.append(QString::fromLatin1(c.program));
            if (c.flatpak)
                out.append(QString::fromLatin1(c.flatpak));
        }
        return out;
    };
    if (target == QLatin1String("wm"))
        return names(kMediaPlayers);
    if (target == QLatin1String("winamp"))
        return names(kMusicPlayers);
    if (target == QLatin1String("realplayer"))
        return names(kStreamPlayers);
    return {};
}

// A player in an earlier folder wins over a more common one in a later folder: with "wm", mpv in
// the first folder is returned before totem in the second.
QString DetectPlayer(const QString& target, const QStringList& folders)
{
    const QStringList names = playerCandidates(target);
    if (names.isEmpty())
        return {};
    for (const QString& folder : folders) {
        if (!QFileInfo(folder).isDir())
            continue;
        for (const QString& name : names) {
            const QString candidate = joined(folder, name);
            if (isProgram(candidate))
                return candidate;
        }
    }
    return {};
}

QString DetectPlayer(const QString& target)
{
    return DetectPlayer(target, playerSearchFolders());
}

OutsidePlayer::Start OutsidePlayer::play(const QString& program, const QString& file)
{
    // The running check must come before m_pid is used for a signal: it compares start times, so a
    // process number reused by another program is not signalled when the start time is known.
    if (running()) {
        if (file == m_file)
            return Start::StillPlaying;
        // Only the program started last, checked by its start time; its end is not waited for.
        ::kill(pid_t(m_pid), SIGTERM);
    }
    qint64 pid = 0;
    if (!QProcess::startDetached(program, { file }, QString(), &pid) || pid <= 0) {
        // An earlier program has by now ended or been told to end, so nothing remains to keep
        // track of.
        reset();
        return Start::Failed;
    }
    m_pid = pid;
    m_file = file;
    char state = 0;
    // If the process cannot be read, for instance because it has already gone, the start time
    // stays empty and running() goes by the process number alone.
    if (!processState(pid, &state, &m_startTime))
        m_startTime.clear();
    return Start::Started;
}

bool OutsidePlayer::running() const
{
    if (m_pid <= 0)
        return false;
    char state = 0;
    QByteArray startTime;
    if (!processState(m_pid, &state, &startTime))
        return false;
    // A zombie (Z) or dead (X) process can still have its /proc entry although it plays nothing
    // any more.
    if (state == 'Z' || state == 'X')
        return false;
    return m_startTime.isEmpty() || startTime == m_startTime;
}

void OutsidePlayer::reset()
{
    m_pid = 0;
    m_startTime.clear();
    m_file.clear();
}

OutsidePlayer& outsidePlayer()
{
    static OutsidePlayer player;
    return player;
}
