#pragma once

// The container and codec a recording is written in, chosen from what the installed Qt Multimedia back
// end can encode. Part of the sound and speech library (Base/MediaServices.h).

#include <QMediaFormat>
#include <QString>

#include <functional>
#include <optional>

/// A container and codec the recorder writes, with the files' extension.
struct AudioFormatChoice {
    QMediaFormat::FileFormat file;
    QMediaFormat::AudioCodec codec;
    QString extension;
};

/// The first of AAC in MPEG-4 ("m4a"), Opus or Vorbis in Ogg, FLAC and WAV that `canEncode` accepts.
std::optional<AudioFormatChoice>
chooseAudioFormat(const std::function<bool(QMediaFormat::FileFormat, QMediaFormat::AudioCodec)>& canEncode);
