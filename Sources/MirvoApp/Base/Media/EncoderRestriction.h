#pragma once

// Holds the recorder to the channels and sample rate it was asked for. Qt 6.4's GStreamer recorder
// drops `setAudioChannelCount` and `setAudioSampleRate`: the encoding profile it hands to GStreamer's
// encodebin carries no restriction, so the encoder takes what the microphone offers first (two
// channels, even from a mono microphone). While one of these lives on the main thread, an encodebin
// added there to a pipeline (as `QMediaRecorder::record()` does) gets the restriction on its audio
// profile before its audio pad is asked for, so the raw audio is mixed down and resampled to it.

class EncoderRestriction {
public:
    EncoderRestriction(int channels, int sampleRate);
    ~EncoderRestriction();
    EncoderRestriction(const EncoderRestriction&) = delete;
    EncoderRestriction& operator=(const EncoderRestriction&) = delete;

private:
    unsigned signal_ = 0;
    unsigned long hook_ = 0;
};
