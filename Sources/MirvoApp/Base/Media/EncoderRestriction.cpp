#include "MirvoApp/Base/Media/EncoderRestriction.h"

// GLib's headers use "signals" as a name, which Qt's keyword macro would break.
#undef signals
#include <gst/gst.h>
#include <gst/pbutils/encoding-profile.h>

namespace {

struct Wanted {
    int channels;
    int sampleRate;
};

// One restriction at a time, from the main thread, read by the hook on the same thread.
Wanted wanted{1, 44100};
GThread* owner = nullptr;

bool isEncodeBin(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    return factory && g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "encodebin") == 0;
}

gboolean restrictEncoder(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 2 || g_thread_self() != owner || !G_VALUE_HOLDS_OBJECT(&values[1])) {
        return TRUE;
    }
    auto* added = g_value_get_object(&values[1]);
    if (!GST_IS_ELEMENT(added) || !isEncodeBin(GST_ELEMENT(added))) {
        return TRUE;
    }
    GstEncodingProfile* profile = nullptr;
    g_object_get(added, "profile", &profile, nullptr);
    if (!profile) {
        return TRUE;
    }
    if (GST_IS_ENCODING_CONTAINER_PROFILE(profile)) {
        for (const GList* item =
                 gst_encoding_container_profile_get_profiles(GST_ENCODING_CONTAINER_PROFILE(profile));
             item; item = item->next) {
            auto* stream = static_cast<GstEncodingProfile*>(item->data);
            if (!GST_IS_ENCODING_AUDIO_PROFILE(stream)) {
                continue;
            }
            if (GstCaps* given = gst_encoding_profile_get_restriction(stream)) {
                // A Qt that passes the settings on itself.
                gst_caps_unref(given);
                continue;
            }
            // Takes the caps.
            gst_encoding_profile_set_restriction(
                stream, gst_caps_new_simple("audio/x-raw", "channels", G_TYPE_INT, wanted.channels, "rate",
                                            G_TYPE_INT, wanted.sampleRate, nullptr));
        }
    }
    gst_encoding_profile_unref(profile);
    return TRUE;
}

} // namespace

EncoderRestriction::EncoderRestriction(int channels, int sampleRate) {
    // Another back end than GStreamer's, or one not started yet, adds no encodebin.
    if (!gst_is_initialized()) {
        return;
    }
    wanted = {channels, sampleRate};
    owner = g_thread_self();
    signal_ = g_signal_lookup("element-added", GST_TYPE_BIN);
    if (signal_ != 0) {
        hook_ = g_signal_add_emission_hook(signal_, 0, restrictEncoder, nullptr, nullptr);
    }
}

EncoderRestriction::~EncoderRestriction() {
    if (hook_ != 0) {
        g_signal_remove_emission_hook(signal_, hook_);
    }
    owner = nullptr;
}
