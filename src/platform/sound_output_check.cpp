#include <gst/gst.h>

#include "platform/sound_output_check.h"

namespace {

struct Element {
    explicit Element(const char* factory)
        : e(gst_element_factory_make(factory, nullptr))
    {
    }
    ~Element()
    {
        if (e) {
            gst_element_set_state(e, GST_STATE_NULL);
            gst_object_unref(e);
        }
    }
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    GstElement* e;
};

// The factory name of the sink the automatic sink settled on ("" when it holds none).
QByteArray chosenSink(GstElement* automatic)
{
    QByteArray name;
    GstIterator* it = gst_bin_iterate_sinks(GST_BIN(automatic));
    GValue item = G_VALUE_INIT;
    if (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        auto* child = static_cast<GstElement*>(g_value_get_object(&item));
        if (GstElementFactory* factory = gst_element_get_factory(child))
            name = GST_OBJECT_NAME(factory);
        g_value_unset(&item);
    }
    gst_iterator_free(it);
    return name;
}

} // namespace

bool soundOutputReachable(const QByteArray& deviceId, QString* why)
{
    if (!gst_init_check(nullptr, nullptr, nullptr)) {
        *why = QStringLiteral("GStreamer cannot start");
        return false;
    }
    if (!deviceId.isEmpty()) {
        // The player plays to that sink of the sound server: the sink opens only when the
        // server takes its connection.
        Element sink("pulsesink");
        if (!sink.e) {
            *why = QStringLiteral("GStreamer has no sound-server sink");
            return false;
        }
        g_object_set(sink.e, "device", deviceId.constData(), nullptr);
        if (gst_element_set_state(sink.e, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
            *why = QStringLiteral("the sound server does not take the sound (is it running?)");
            return false;
        }
        return true;
    }
    Element automatic("autoaudiosink");
    if (!automatic.e) {
        *why = QStringLiteral("GStreamer has no audio sink");
        return false;
    }
    if (gst_element_set_state(automatic.e, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
        *why = QStringLiteral("no audio sink opens");
        return false;
    }
    const QByteArray chosen = chosenSink(automatic.e);
    if (chosen.isEmpty() || chosen == "fakesink") {
        *why = QStringLiteral("neither a sound server nor an ALSA device takes the sound");
        return false;
    }
    return true;
}
