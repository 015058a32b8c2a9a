/*
 * Plays audio tracks by pulling raw sectors from the disc whenever the sound output asks for more.
 * CdAudio is the caller's side: it splits a command into words, queues it to an Engine on a
 * separate thread and waits a limited time for the answer. The Engine owns the open disc, the
 * sector source and the sink, and its run() picks the action for the words. A play checks the
 * tracks, reads one sector as a test and answers before the sink starts, so a later output failure
 * travels back through a handler. Teardown must go sink, source, disc, because each reads from the
 * next.
 */
#include "platform/cd_audio.h"

#include "platform/cue_sheet.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>

namespace {

constexpr qint64 kSectorBytes = CDIO_CD_FRAMESIZE_RAW; // 2352: 588 stereo 16-bit frames
// Eight sectors are 18816 bytes, about 107 ms of sound for each read of the drive.
constexpr int kSectorsPerRead = 8;
constexpr int kSectorsPerSecond = CDIO_CD_FRAMES_PER_SEC; // 75

// Takes the place of libcdio's default handler, which prints to the console; failures are noticed
// by return values instead.
void quietLog(cdio_log_level_t, const char*) { }

// Half open, so the length is to - from and a track's end can be the start of the next one.
struct Range {
    lsn_t from;
    lsn_t to; // one past the last sector
};

// The disc's sectors of the ranges, read on demand as the sound output asks for them.
class SectorSource final : public QIODevice {
public:
    // The disc is borrowed and must stay open as long as this object lives. The ranges are played
    // in list order, without a gap between them.
    SectorSource(CdIo_t* cd, QList<Range> ranges)
        : m_cd(cd)
        , m_ranges(std::move(ranges))
    {
        if (!m_ranges.isEmpty())
            m_next = m_ranges.first().from;
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        // While ranges remain, one sector stands for everything still on the disc. This keeps the
        // count above zero when the buffer is drained, so that the reader asks again and thereby
        // triggers the next fill().
        return m_buffer.size() - m_at + (m_failed || m_range >= m_ranges.size() ? 0 : kSectorBytes)
            + QIODevice::bytesAvailable();
    }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // One request may span several fills. If the disc ends or fails midway, the bytes copied
        // so far are returned, and the call after that gives 0.
        qint64 done = 0;
        while (done < max) {
            if (m_at >= m_buffer.size() && !fill())
                break;
            const qint64 n = std::min<qint64>(max - done, m_buffer.size() - m_at);
            std::memcpy(data + done, m_buffer.constData() + m_at, size_t(n));
            m_at += n;
            done += n;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Replaces the used-up buffer with the next sectors; call it only when m_at has reached the
    // end, or unread sound is lost. False means the end of the ranges or a failed read.
    bool fill()
    {
        // Moves on to the next range that has sectors left, passing over empty ones.
        while (m_range < m_ranges.size() && m_next >= m_ranges.at(m_range).to) {
            ++m_range;
            if (m_range < m_ranges.size())
                m_next = m_ranges.at(m_range).from;
        }
        if (m_failed || m_range >= m_ranges.size())
            return false;
        // A read stops at the end of its range: a range of 10 sectors is read as 8 and then 2.
        const lsn_t count = std::min<lsn_t>(kSectorsPerRead, m_ranges.at(m_range).to - m_next);
        m_buffer.resize(qsizetype(count * kSectorBytes));
        if (cdio_read_audio_sectors(m_cd, m_buffer.data(), m_next, unsigned(count)) != DRIVER_OP_SUCCESS) {
            // The failure is final for this source; later calls return no data instead of trying
            // the damaged place again.
            m_failed = true;
            m_buffer.clear();
            m_at = 0;
            return false;
        }
        m_next += count;
        m_at = 0;
        return true;
    }

    CdIo_t* m_cd;
    QList<Range> m_ranges;
    qsizetype m_range = 0;
    lsn_t m_next = 0;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    bool m_failed = false;
};

// A command split into its words, lower case, without the words that change nothing.
QStringList words(const QString& command)
{
    // "Play CDAudio from 2 wait" becomes play, cdaudio, from, 2. Since the ignored words are gone,
    // run() can compare exact word counts.
    QStringList out;
    for (const QString& w : command.simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (w != QLatin1String("wait") && w != QLatin1String("shareable") && w != QLatin1String("notify"))
            out.append(w);
    }
    return out;
}

// Minutes, seconds and leftover sectors: 20000 sectors are 266 whole seconds and 50 sectors, which
// gives "04:26:50".
QString msf(lsn_t sectors)
{
    const int s = int(sectors);
    return QStringLiteral("%1:%2:%3")
        .arg(s / (60 * kSectorsPerSecond), 2, 10, QLatin1Char('0'))
        .arg((s / kSectorsPerSecond) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % kSectorsPerSecond, 2, 10, QLatin1Char('0'));
}

} // namespace

// Defined here so that the header can hold a pointer to it without including QThread.
struct CdAudioThread : QThread { };

// Once moved to the CD thread, its fields are touched only by calls queued to that thread, which
// is why there is no lock. New access from CdAudio must go through invokeMethod as well.
struct CdAudio::Engine : QObject {
    QString device;
    QByteArray outputId;
    CdIo_t* cd = nullptr;
    bool tmsf = false;
    QAudioSink* sink = nullptr;
    SectorSource* source = nullptr;
    int generation = 0; // counts plays and stops, so that a late output start is dropped
    bool paused = false;
    QString error;
    std::function<void(const QString&)> outputFailed = [](const QString&) {};

    ~Engine() override { closeDisc(); }

    // Raising the counter first cancels a queued startSink(). The sink goes before the source
    // because it pulls its data from there. Calling this when nothing plays is harmless.
    void stopPlaying()
    {
        ++generation;
        paused = false;
        if (sink) {
            sink->stop();
            delete sink;
            sink = nullptr;
        }
        delete source;
        source = nullptr;
    }
    void closeDisc()
    {
        // The source still points at the disc handle, so playing has to end before the handle is
        // destroyed.
        stopPlaying();
        if (cd)
            cdio_destroy(cd);
        cd = nullptr;
    }
    QString deviceName() const
    {
        if (!device.isEmpty())
            return device;
        const QString fromEnv = qEnvironmentVariable("SOLVANE_CD_DEVICE");
        if (!fromEnv.isEmpty())
            return fromEnv;
        // libcdio returns an allocated C string or null; the caller has to free it, and free()
        // accepts null.
        char* d = cdio_get_default_device(nullptr);
        const QString name = d ? QString::fromLocal8Bit(d) : QString();
        std::free(d);
        return name;
    }
    int fail(int result, const QString& why)
    {
        error = why;
        return result;
    }
    // Does nothing when the disc is already open, so commands can call it first without disturbing
    // a play.
    int open()
    {
        if (cd)
            return Ok;
        const QString name = deviceName();
        if (name.isEmpty())
            return fail(NoMedium, QStringLiteral("no CD drive"));
        if (name.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive)) {
            // The sheet has to pass CueSheet's check before libcdio parses it; the reason for a
            // refusal ends up in lastError().
            QString why;
            if (!CueSheet::checkFile(name, &why))
                return fail(NoMedium, QStringLiteral("cue sheet %1 refused: %2").arg(name, why));
            cd = cdio_open_cue(QFile::encodeName(name).constData());
        } else {
            // DRIVER_DEVICE limits libcdio to real drives, so an image is reached only by way of
            // its .cue file.
            cd = cdio_open(QFile::encodeName(name).constData(), DRIVER_DEVICE);
        }
        if (!cd)
            return fail(NoMedium, QStringLiteral("cannot open %1").arg(name));
        // Each fresh open starts without tmsf; the time format must be set again after a close
        // before "from" or "to" is accepted.
        tmsf = false;
        return Ok;
    }
    int trackCount() const
    {
        const track_t n = cdio_get_num_tracks(cd);
        // An unreadable table of contents counts as no tracks, which the callers treat as no disc.
        return n == CDIO_INVALID_TRACK ? 0 : int(n);
    }
    int firstTrack() const { return int(cdio_get_first_track_num(cd)); }
    lsn_t trackStart(int t) const { return cdio_get_track_lsn(cd, track_t(t)); }
    // The last track has no successor to mark its end, so the lead-out's start is used.
    lsn_t trackEnd(int t) const
    {
        const int last = firstTrack() + trackCount() - 1;
        return t >= last ? cdio_get_track_lsn(cd, CDIO_CDROM_LEADOUT_TRACK) : trackStart(t + 1);
    }
    bool isAudio(int t) const { return cdio_get_track_format(cd, track_t(t)) == TRACK_FORMAT_AUDIO; }
    // Track numbers need not begin at 1: with first track 3 and 4 tracks, 3 to 6 are valid.
    bool hasTrack(int t) const { return t >= firstTrack() && t < firstTrack() + trackCount(); }

    int status(const QStringList& w, QString* reply)
    {
        const QString what = w.mid(2).join(QLatin1Char(' '));
        if (what == QLatin1String("media present")) {
            // A disc may have been changed since: look again unless it plays.
            if (!source)
                closeDisc();
            // A missing disc is an answer here, not an error: the reply is "false" and the result
            // Ok.
            if (open() != Ok) {
                *reply = QStringLiteral("false");
                return Ok;
            }
            *reply = trackCount() > 0 ? QStringLiteral("true") : QStringLiteral("false");
            return Ok;
        }
        if (int r = open(); r != Ok)
            return r;
        if (what == QLatin1String("number of tracks")) {
            *reply = QString::number(trackCount());
            return Ok;
        }
        if (w.size() == 5 && w.at(2) == QLatin1String("length") && w.at(3) == QLatin1String("track")) {
            bool ok = false;
            const int t = w.at(4).toInt(&ok);
            if (!ok || !hasTrack(t))
                return fail(OutOfRange, QStringLiteral("no track %1").arg(w.at(4)));
            *reply = msf(trackEnd(t) - trackStart(t));
            return Ok;
        }
        return fail(UnrecognizedCommand, QStringLiteral("unknown status item"));
    }

    // Everything up to stopPlaying() only checks, so a play with a bad track or position leaves
    // the current sound running. "from 3 to 5" plays tracks 3 and 4.
    int play(const QStringList& w)
    {
        if (int r = open(); r != Ok)
            return r;
        if (trackCount() == 0)
            return fail(NoMedium, QStringLiteral("no disc"));
        const int first = firstTrack();
        const int last = first + trackCount() - 1;
        // The whole disc starts at its first audio track (a mixed disc has its data first).
        int from = first;
        // The search stops at the last track even if that is data too; the isAudio() check further
        // down then answers NotAudio.
        while (from < last && !isAudio(from))
            ++from;
        int to = last + 1; // one past the last track played
        // Words after "play cdaudio" come in pairs of keyword and track number; a keyword without
        // its number is refused.
        for (int i = 2; i < w.size(); i += 2) {
            if (i + 1 >= w.size() || (w.at(i) != QLatin1String("from") && w.at(i) != QLatin1String("to")))
                return fail(UnrecognizedCommand, QStringLiteral("bad play position"));
            if (!tmsf)
                return fail(BadTimeFormat, QStringLiteral("positions need the tmsf time format"));
            bool ok = false;
            const int t = w.at(i + 1).toInt(&ok);
            if (!ok)
                return fail(OutOfRange, QStringLiteral("bad track %1").arg(w.at(i + 1)));
            (w.at(i) == QLatin1String("from") ? from : to) = t;
        }
        if (!hasTrack(from))
            return fail(OutOfRange, QStringLiteral("no track %1").arg(from));
        if (!isAudio(from))
            return fail(NotAudio, QStringLiteral("track %1 is not audio").arg(from));
        // "to" past the last track means the end of the disc.
        to = std::min(to, last + 1);
        if (to <= from)
            return fail(OutOfRange, QStringLiteral("nothing between track %1 and %2").arg(from).arg(to));
        QList<Range> ranges;
        // Data tracks between the two ends are left out, so they are not heard as noise. The list
        // has at least one range, because from is known to be audio and below to.
        for (int t = from; t < to; ++t) {
            if (isAudio(t))
                ranges.append({ trackStart(t), trackEnd(t) });
        }
        stopPlaying();
        // Read the first sectors now: a disc that cannot be read fails here, not in silence.
        QByteArray probe(kSectorBytes, Qt::Uninitialized);
        if (cdio_read_audio_sectors(cd, probe.data(), ranges.first().from, 1) != DRIVER_OP_SUCCESS)
            return fail(ReadFailed, QStringLiteral("cannot read the disc"));

        source = new SectorSource(cd, ranges);
        source->open(QIODevice::ReadOnly);
        // The sound output starts after the answer, so that nobody waits on the sound server;
        // a refusal is reported through outputFailed.
        const int started = ++generation;
        QMetaObject::invokeMethod(
            this, [this, started] { startSink(started); }, Qt::QueuedConnection);
        return Ok;
    }

    // Runs from the event queue after play() has answered. A stop or a newer play in between has
    // raised generation, so the old number no longer matches and this start is dropped.
    void startSink(int started)
    {
        if (started != generation || !source || sink)
            return;
        QAudioFormat format;
        format.setSampleRate(44100);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Int16);
        QAudioDevice out;
        if (outputId.isEmpty()) {
            out = QMediaDevices::defaultAudioOutput();
        } else {
            // If the chosen output is not present, out stays null and the play is reported as
            // failed; it does not fall back to the default output.
            for (const QAudioDevice& d : QMediaDevices::audioOutputs()) {
                if (d.id() == outputId)
                    out = d;
            }
        }
        if (out.isNull()) {
            stopPlaying();
            outputFailed(QStringLiteral("no sound output"));
            return;
        }
        sink = new QAudioSink(out, format);
        QObject::connect(sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (!sink || state != QAudio::StoppedState)
                return;
            const QAudio::Error e = sink->error();
            if (e != QAudio::NoError && e != QAudio::UnderrunError) {
                stopPlaying();
                outputFailed(QStringLiteral("the sound output stopped (error %1)").arg(int(e)));
            }
        });
        sink->start(source);
        if (sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState) {
            stopPlaying();
            outputFailed(QStringLiteral("the sound output refused the audio"));
            return;
        }
        // A pause that came before the sink existed could only set the flag; it is carried out
        // here.
        if (paused)
            sink->suspend();
    }

    // Gives the result code and leaves the reason in error, which is cleared first so that an old
    // reason does not stick to a later success.
    int run(const QStringList& w, QString* reply)
    {
        error.clear();
        // Handled before the device check because "close all" does not name cdaudio.
        if (w.size() >= 2 && w.at(0) == QLatin1String("close")
            && (w.at(1) == QLatin1String("all") || w.at(1) == QLatin1String("cdaudio")) && w.size() == 2) {
            closeDisc();
            return Ok;
        }
        if (w.size() < 2 || w.at(1) != QLatin1String("cdaudio"))
            return fail(UnrecognizedCommand, QStringLiteral("unknown device"));
        const QString& verb = w.at(0);
        if (verb == QLatin1String("open") && w.size() == 2) {
            if (int r = open(); r != Ok)
                return r;
            return Ok;
        }
        if (verb == QLatin1String("status") && w.size() >= 3)
            return status(w, reply);
        if (verb == QLatin1String("play"))
            return play(w);
        if (verb == QLatin1String("set") && w.size() == 5 && w.at(2) == QLatin1String("time")
            && w.at(3) == QLatin1String("format")) {
            // The disc is opened before the format is stored, since open() resets it and would
            // undo the choice at the next command.
            if (int r = open(); r != Ok)
                return r;
            if (w.at(4) == QLatin1String("tmsf"))
                tmsf = true;
            else if (w.at(4) == QLatin1String("msf"))
                tmsf = false;
            else
                return fail(BadTimeFormat, QStringLiteral("unknown time format"));
            return Ok;
        }
        if (w.size() == 2 && verb == QLatin1String("pause")) {
            // Remembers the pause only if there is a play, so that a pause on a stopped disc does
            // not hold back the next one. The result is Ok in both cases.
            paused = source != nullptr;
            if (sink)
                sink->suspend();
            return Ok;
        }
        if (w.size() == 2 && verb == QLatin1String("resume")) {
            paused = false;
            if (sink)
                sink->resume();
            return Ok;
        }
        if (w.size() == 2 && verb == QLatin1String("stop")) {
            stopPlaying();
            return Ok;
        }
        return fail(UnrecognizedCommand, QStringLiteral("unknown command"));
    }
};

CdAudio::CdAudio()
    : m_thread(std::make_unique<CdAudioThread>())
    , m_context(std::make_unique<QObject>())
{
    // A static local runs this once for the process, however many devices are made, as the log
    // handler is global to libcdio.
    static const auto quiet = cdio_log_set_handler(quietLog);
    (void)quiet;
    m_engine = new Engine;
    QPointer<QObject> context = m_context.get();
    // The pointer to the handler is shared, not the handler copied, so one set after construction
    // is still found. The inner call is queued to m_context and so runs on the thread that made
    // the device.
    auto handler = m_failureHandler;
    m_engine->outputFailed = [context, handler](const QString& why) {
        if (context)
            QMetaObject::invokeMethod(context, [handler, why] {
                if (*handler)
                    (*handler)(why);
            });
    };
    // Done before the thread starts, and allowed only because the engine has no parent.
    m_engine->moveToThread(m_thread.get());
    m_thread->setObjectName(QStringLiteral("cd audio"));
    m_thread->start();
}

// The engine is deleted on its own thread, where its sink lives, and only then is the thread
// ended. The blocking call waits for commands still queued, without the time limit of send(), and
// would deadlock if made from the CD thread.
CdAudio::~CdAudio()
{
    Engine* engine = m_engine;
    QMetaObject::invokeMethod(
        engine, [engine] { delete engine; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

// Returns at once. Queued calls run in order, so a send() made afterwards from the same thread
// already meets the new device; a running play is ended.
void CdAudio::setDevice(const QString& device)
{
    Engine* engine = m_engine;
    QMetaObject::invokeMethod(engine, [engine, device] {
        engine->closeDisc();
        engine->device = device;
    });
}

// Read when a sink is started, so sound already playing stays on its old output until the next
// play.
void CdAudio::setOutputDevice(const QByteArray& id)
{
    Engine* engine = m_engine;
    QMetaObject::invokeMethod(engine, [engine, id] { engine->outputId = id; });
}

int CdAudio::send(const QString& command, QString* reply)
{
    struct Answer {
        int result;
        QString reply;
        QString error;
    };
    // Shared with the queued call because send() may time out and return first; the late answer
    // then still has a promise to go to.
    auto promise = std::make_shared<std::promise<Answer>>();
    std::future<Answer> answer = promise->get_future();
    Engine* engine = m_engine;
    const QStringList w = words(command);
    QMetaObject::invokeMethod(engine, [engine, w, promise] {
        QString text;
        const int result = engine->run(w, &text);
        // The error text is copied along with the result, so the caller's thread does not read the
        // engine's field.
        promise->set_value({ result, text.left(30), engine->error });
    });
    // Giving up does not cancel the command: it still runs when the drive responds, and may start
    // or stop sound then. *reply is left unchanged.
    if (answer.wait_for(std::chrono::milliseconds(kAnswerTimeoutMs)) != std::future_status::ready) {
        m_lastError = QStringLiteral("the CD device did not answer");
        return Timeout;
    }
    const Answer a = answer.get();
    if (reply)
        *reply = a.reply;
    m_lastError = a.error;
    return a.result;
}

// Call it on the thread that made the device: failure reports read the handler there, without a
// lock.
void CdAudio::setFailureHandler(std::function<void(const QString&)> handler)
{
    *m_failureHandler = std::move(handler);
}

QString CdAudio::lastError() const
{
    return m_lastError;
}
