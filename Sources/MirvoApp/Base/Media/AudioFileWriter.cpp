#include "MirvoApp/Base/Media/AudioFileWriter.h"

#include <QFile>
#include <QMetaObject>
#include <QObject>

// GLib's headers use "signals" as a name, which Qt's keyword macro would break.
#undef signals
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/pbutils/encoding-profile.h>

#include <utility>

namespace {

bool started() {
    // Safe to call again, and from whatever else in the process uses GStreamer (Qt's decoder).
    static const bool ready = gst_init_check(nullptr, nullptr, nullptr) != FALSE;
    return ready;
}

/// The caps of a format's stream and of its container (none for FLAC, a stream of its own).
struct FormatCaps {
    const char* stream = nullptr;
    const char* container = nullptr;
    // Opus codes at 48 kHz (and a few lower rates) only: the encoder's input keeps its own rate.
    bool ownRate = false;
};

FormatCaps capsOf(QMediaFormat::FileFormat file, QMediaFormat::AudioCodec codec) {
    using File = QMediaFormat::FileFormat;
    using Codec = QMediaFormat::AudioCodec;
    FormatCaps caps;
    switch (codec) {
    case Codec::AAC:
        caps.stream = "audio/mpeg, mpegversion=(int)4";
        break;
    case Codec::Opus:
        caps.stream = "audio/x-opus";
        caps.ownRate = true;
        break;
    case Codec::Vorbis:
        caps.stream = "audio/x-vorbis";
        break;
    case Codec::FLAC:
        caps.stream = "audio/x-flac";
        break;
    case Codec::Wave:
        caps.stream = "audio/x-raw, format=(string)S16LE";
        break;
    default:
        return {};
    }
    switch (file) {
    case File::MPEG4:
        caps.container = "video/quicktime, variant=(string)iso";
        break;
    case File::Ogg:
        caps.container = "application/ogg";
        break;
    case File::Wave:
        caps.container = "audio/x-wav";
        break;
    case File::FLAC:
        if (codec != Codec::FLAC) {
            return {};
        }
        break;
    default:
        return {};
    }
    return caps;
}

/// An encoding profile for `caps`, the encoder's input held to `channels` and `rate` (where the codec
/// has a rate of its own, to `channels`); null for a format this writer does not know.
GstEncodingProfile* profileOf(const FormatCaps& caps, int channels, int rate) {
    if (!caps.stream) {
        return nullptr;
    }
    GstCaps* stream = gst_caps_from_string(caps.stream);
    GstCaps* restriction = gst_caps_new_simple("audio/x-raw", "channels", G_TYPE_INT, channels, nullptr);
    if (!caps.ownRate) {
        gst_caps_set_simple(restriction, "rate", G_TYPE_INT, rate, nullptr);
    }
    GstEncodingProfile* audio =
        GST_ENCODING_PROFILE(gst_encoding_audio_profile_new(stream, nullptr, restriction, 0));
    gst_caps_unref(stream);
    gst_caps_unref(restriction);
    if (!caps.container) {
        return audio;
    }
    GstCaps* container = gst_caps_from_string(caps.container);
    GstEncodingContainerProfile* whole =
        gst_encoding_container_profile_new("recording", nullptr, container, nullptr);
    gst_caps_unref(container);
    // Takes the audio profile.
    gst_encoding_container_profile_add_profile(whole, audio);
    return GST_ENCODING_PROFILE(whole);
}

/// An encodebin for `profile` (taken) with its input of raw sound requested, which it grants only once
/// it has found an encoder and a muxer; null when it has not.
GstElement* encoderFor(GstEncodingProfile* profile, GstPad** input) {
    GstElement* encode = profile ? gst_element_factory_make("encodebin", nullptr) : nullptr;
    if (!encode) {
        if (profile) {
            gst_encoding_profile_unref(profile);
        }
        return nullptr;
    }
    g_object_set(encode, "profile", profile, nullptr);
    gst_encoding_profile_unref(profile);
    // A stream without a container (FLAC) has its one input made with the profile.
    *input = gst_element_get_static_pad(encode, "audio_0");
    if (!*input) {
        *input = gst_element_request_pad_simple(encode, "audio_%u");
    }
    // A pad for the stream already encoded (no encoder takes the restriction) is of no use.
    bool raw = false;
    if (*input) {
        GstCaps* taken = gst_pad_query_caps(*input, nullptr);
        GstCaps* sound = gst_caps_new_empty_simple("audio/x-raw");
        raw = gst_caps_can_intersect(taken, sound) != FALSE;
        gst_caps_unref(sound);
        gst_caps_unref(taken);
    }
    if (!raw) {
        if (*input) {
            gst_object_unref(*input);
            *input = nullptr;
        }
        gst_object_unref(gst_object_ref_sink(encode));
        return nullptr;
    }
    return encode;
}

const char* rawFormat(QAudioFormat::SampleFormat format) {
    const bool little = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    switch (format) {
    case QAudioFormat::UInt8:
        return "U8";
    case QAudioFormat::Int16:
        return little ? "S16LE" : "S16BE";
    case QAudioFormat::Int32:
        return little ? "S32LE" : "S32BE";
    case QAudioFormat::Float:
        return little ? "F32LE" : "F32BE";
    default:
        return nullptr;
    }
}

/// Where the streaming threads tell the main thread what happened.
struct Notices {
    QObject* context;
    std::function<void()> written;
    std::function<void()> failed;
    // Buffers that have come to the sink, counted on its streaming thread.
    int arrived = 0;
};

void post(QObject* context, const std::function<void()>& notice) {
    if (notice) {
        QMetaObject::invokeMethod(context, notice, Qt::QueuedConnection);
    }
}

GstPadProbeReturn arriving(GstPad*, GstPadProbeInfo*, gpointer data) {
    // The sink writes one buffer at a time on this thread: when the second comes, the first is in the
    // file. (Before the first is written there is no telling, as a probe runs ahead of the write.)
    auto* notices = static_cast<Notices*>(data);
    if (++notices->arrived < 2) {
        return GST_PAD_PROBE_OK;
    }
    post(notices->context, notices->written);
    return GST_PAD_PROBE_REMOVE;
}

GstBusSyncReply watchBus(GstBus*, GstMessage* message, gpointer data) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        const auto* notices = static_cast<const Notices*>(data);
        post(notices->context, notices->failed);
    }
    // Kept on the bus as well, where finishing looks for the end of the stream or an error.
    return GST_BUS_PASS;
}

} // namespace

bool AudioFileWriter::canWrite(QMediaFormat::FileFormat file, QMediaFormat::AudioCodec codec) {
    if (!started()) {
        return false;
    }
    GstPad* input = nullptr;
    GstElement* encode = encoderFor(profileOf(capsOf(file, codec), 1, 44100), &input);
    if (!encode) {
        return false;
    }
    gst_object_unref(input);
    gst_object_unref(gst_object_ref_sink(encode));
    return true;
}

AudioFileWriter::AudioFileWriter(QString path, const QAudioFormat& input)
    : path_(std::move(path)), input_(input) {}

std::unique_ptr<AudioFileWriter> AudioFileWriter::open(const QString& path, const AudioFormatChoice& format,
                                                       const QAudioFormat& input, int channels,
                                                       int sampleRate, QObject* context,
                                                       std::function<void()> written,
                                                       std::function<void()> failed) {
    const char* raw = rawFormat(input.sampleFormat());
    if (!started() || !raw || input.channelCount() < 1 || input.sampleRate() < 1) {
        return nullptr;
    }
    GstPad* encoderInput = nullptr;
    GstElement* encode =
        encoderFor(profileOf(capsOf(format.file, format.codec), channels, sampleRate), &encoderInput);
    if (!encode) {
        return nullptr;
    }
    std::unique_ptr<AudioFileWriter> writer(new AudioFileWriter(path, input));
    writer->pipeline_ = gst_pipeline_new("recording");
    GstElement* source = gst_element_factory_make("appsrc", nullptr);
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* sink = gst_element_factory_make("filesink", nullptr);
    if (!source || !convert || !resample || !sink) {
        for (GstElement* made : {source, convert, resample, sink, encode}) {
            if (made) {
                gst_object_unref(gst_object_ref_sink(made));
            }
        }
        gst_object_unref(encoderInput);
        return nullptr;
    }
    gst_bin_add_many(GST_BIN(writer->pipeline_), source, convert, resample, encode, sink, nullptr);
    writer->source_ = source;

    GstCaps* sound = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, raw, "layout", G_TYPE_STRING,
                                         "interleaved", "rate", G_TYPE_INT, input.sampleRate(), "channels",
                                         G_TYPE_INT, input.channelCount(), nullptr);
    // Buffers carry their own times (from the frames before them); the queue is never full, so no sound
    // is turned away while the encoder catches up.
    g_object_set(source, "caps", sound, "format", GST_FORMAT_TIME, "max-bytes", guint64(0), nullptr);
    gst_caps_unref(sound);
    // Unbuffered: what has reached the sink is in the file.
    g_object_set(sink, "location", QFile::encodeName(path).constData(), "buffer-mode", 2, nullptr);

    GstPad* resampled = gst_element_get_static_pad(resample, "src");
    const bool linked = gst_element_link_many(source, convert, resample, nullptr) &&
                        gst_pad_link(resampled, encoderInput) == GST_PAD_LINK_OK &&
                        gst_element_link(encode, sink);
    gst_object_unref(resampled);
    gst_object_unref(encoderInput);
    if (!linked) {
        return nullptr;
    }

    auto* notices = new Notices{context, std::move(written), std::move(failed)};
    GstPad* filed = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(filed, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                      arriving, notices, nullptr);
    gst_object_unref(filed);
    GstBus* bus = gst_element_get_bus(writer->pipeline_);
    // The bus owns the notices; the probe is removed with the pipeline at the latest.
    gst_bus_set_sync_handler(bus, watchBus, notices,
                             [](gpointer data) { delete static_cast<Notices*>(data); });
    gst_object_unref(bus);

    if (gst_element_set_state(writer->pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        return nullptr;
    }
    return writer;
}

AudioFileWriter::~AudioFileWriter() {
    if (pipeline_) {
        // Joins the streaming threads: nothing of theirs runs after this.
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(pipeline_);
    }
}

void AudioFileWriter::write(const QByteArray& sound) {
    const int frameBytes = input_.bytesPerFrame();
    if (!source_ || frameBytes <= 0) {
        return;
    }
    partial_.append(sound);
    const qsizetype whole = partial_.size() / frameBytes;
    if (whole == 0) {
        return;
    }
    const qsizetype bytes = whole * frameBytes;
    GstBuffer* buffer = gst_buffer_new_memdup(partial_.constData(), gsize(bytes));
    partial_.remove(0, bytes);
    const auto rate = guint64(input_.sampleRate());
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(guint64(frames_), GST_SECOND, rate);
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(guint64(whole), GST_SECOND, rate);
    frames_ += whole;
    // Takes the buffer.
    gst_app_src_push_buffer(GST_APP_SRC(source_), buffer);
}

void AudioFileWriter::finish() {
    if (!pipeline_) {
        return;
    }
    if (frames_ > 0) {
        gst_app_src_end_of_stream(GST_APP_SRC(source_));
        GstBus* bus = gst_element_get_bus(pipeline_);
        // The muxer writes its index once the encoder has drained: milliseconds, but a stuck element
        // must not hang the page.
        if (GstMessage* done = gst_bus_timed_pop_filtered(
                bus, 3 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
            gst_message_unref(done);
        }
        gst_object_unref(bus);
    }
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(pipeline_);
    pipeline_ = nullptr;
    source_ = nullptr;
    if (frames_ == 0) {
        // Whatever a muxer wrote ahead of any sound is not a recording.
        QFile::resize(path_, 0);
    }
}
