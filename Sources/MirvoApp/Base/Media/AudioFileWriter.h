#pragma once

// Writes the microphone's raw sound into a file of the chosen container and codec, through a GStreamer
// pipeline of our own: appsrc → audioconvert → audioresample → encodebin → filesink. Part of the sound
// and speech library (Base/MediaServices.h).
//
// The pipeline is linked whole before it runs and its source has the fixed caps of the sound it is
// given, so it negotiates once, from the first buffer, whatever the threads' timing: nothing is linked
// into a running pipeline, as Qt 6.4's recorder does when it hangs its encoder on a PulseAudio source
// that may not have started (that source then drops the request to negotiate and never gives sound).

#include "MirvoApp/Base/Media/AudioFormat.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QObject;
struct _GstElement;

class AudioFileWriter {
public:
    /// Whether this machine's GStreamer has an encoder, and a muxer where the format has a container,
    /// for `file` and `codec`.
    static bool canWrite(QMediaFormat::FileFormat file, QMediaFormat::AudioCodec codec);

    /// Begins writing `path` (made or emptied) in `format`, at `channels` and `sampleRate`, from sound in
    /// `input`. `written` runs once on `context`'s thread when the first encoded sound has reached the
    /// file; `failed` when the pipeline reports an error. Null when the pipeline cannot be made.
    static std::unique_ptr<AudioFileWriter> open(const QString& path, const AudioFormatChoice& format,
                                                 const QAudioFormat& input, int channels, int sampleRate,
                                                 QObject* context, std::function<void()> written,
                                                 std::function<void()> failed);

    /// Stops the pipeline; the file is complete only after `finish()`.
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    /// Hands sound in the input format to the encoder, stamped by how much came before it (whole frames;
    /// a split frame waits for its rest).
    void write(const QByteArray& sound);
    /// Ends the stream and waits, three seconds at most, for the file to be finished. Without any sound
    /// written the file is left empty: nothing was recorded.
    void finish();

    /// The frames handed to the encoder so far.
    qint64 frames() const { return frames_; }

private:
    AudioFileWriter(QString path, const QAudioFormat& input);

    QString path_;
    QAudioFormat input_;
    _GstElement* pipeline_ = nullptr;
    _GstElement* source_ = nullptr;
    QByteArray partial_;
    qint64 frames_ = 0;
};
