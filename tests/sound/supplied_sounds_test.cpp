// The MP3 files supplied with the program, decoded the way the player decodes them (GStreamer,
// with the decoder the program ranks first): each decodes to sound without a complaint of the
// decoder, and the silent file holds a few seconds of real, silent audio frames.
#include "platform/media_player.h"

#include <QDir>
#include <QStringList>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

const QString kData = QStringLiteral(SOLVANE_SOURCE_DIR "/data");

// What a decoding run saw.
struct Decoded {
    QString error; // the pipeline's error, if any
    QStringList complaints; // GLib criticals and warnings logged while it ran
    qint64 samples = 0; // 16-bit mono samples
    int loudest = 0; // the largest sample, in magnitude
};

QStringList* g_complaints = nullptr;

void recordComplaint(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer)
{
    if (g_complaints && (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)))
        g_complaints->append(
            QString::fromUtf8(domain ? domain : "") + QStringLiteral(": ") + QString::fromUtf8(message));
}

void countSamples(GstElement*, GstBuffer* buffer, GstPad*, gpointer data)
{
    auto* d = static_cast<Decoded*>(data);
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return;
    const auto* s = reinterpret_cast<const gint16*>(map.data);
    const gsize n = map.size / sizeof(gint16);
    for (gsize i = 0; i < n; ++i)
        d->loudest = std::max(d->loudest, std::abs(int(s[i])));
    d->samples += qint64(n);
    gst_buffer_unmap(buffer, &map);
}

Decoded decode(const QString& path)
{
    Decoded d;
    GError* parseError = nullptr;
    GstElement* pipeline = gst_parse_launch("filesrc name=in ! decodebin ! audioconvert ! "
                                            "audio/x-raw,format=S16LE,channels=1 ! "
                                            "fakesink name=out sync=false signal-handoffs=true",
        &parseError);
    if (!pipeline) {
        d.error = QString::fromUtf8(parseError ? parseError->message : "no pipeline");
        g_clear_error(&parseError);
        return d;
    }
    GstElement* in = gst_bin_get_by_name(GST_BIN(pipeline), "in");
    GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    g_object_set(in, "location", path.toLocal8Bit().constData(), nullptr);
    g_signal_connect(out, "handoff", G_CALLBACK(countSamples), &d);

    g_complaints = &d.complaints;
    const GLogFunc previous = g_log_set_default_handler(recordComplaint, nullptr);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* end = gst_bus_timed_pop_filtered(
        bus, 30 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (!end) {
        d.error = QStringLiteral("no end within 30 s");
    } else if (GST_MESSAGE_TYPE(end) == GST_MESSAGE_ERROR) {
        GError* e = nullptr;
        gst_message_parse_error(end, &e, nullptr);
        d.error = QString::fromUtf8(e ? e->message : "error");
        g_clear_error(&e);
    }
    if (end)
        gst_message_unref(end);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    g_log_set_default_handler(previous, nullptr);
    g_complaints = nullptr;
    gst_object_unref(bus);
    gst_object_unref(in);
    gst_object_unref(out);
    gst_object_unref(pipeline);
    return d;
}

class SuppliedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The decoder ranks the player sets, before GStreamer reads them.
        prepareMediaBackend();
        gst_init(nullptr, nullptr);
    }
};

TEST_F(SuppliedSounds, EveryMp3DecodesWithoutAComplaintOfTheDecoder)
{
    const QStringList files = QDir(kData).entryList({ QStringLiteral("*.mp3") }, QDir::Files);
    ASSERT_GE(files.size(), 2);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const Decoded d = decode(kData + QLatin1Char('/') + name);
        EXPECT_TRUE(d.error.isEmpty()) << d.error.toStdString();
        EXPECT_TRUE(d.complaints.isEmpty()) << d.complaints.join(QLatin1Char('\n')).toStdString();
        EXPECT_GT(d.samples, 0);
    }
}

TEST_F(SuppliedSounds, TheSilentFileHoldsSecondsOfSilentAudio)
{
    const Decoded d = decode(kData + QStringLiteral("/silence.mp3"));
    ASSERT_TRUE(d.error.isEmpty()) << d.error.toStdString();
    // Three seconds at 22050 Hz, give or take the encoder's padding.
    EXPECT_GT(d.samples, 2 * 22050);
    EXPECT_LT(d.loudest, 64) << "not silent";
}

} // namespace
