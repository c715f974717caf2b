/*
 * Picks a recording format by putting a fixed list of pairs to the caller's test in order and
 * stopping at the first yes.
 */
#include "MirvoApp/Base/Media/AudioFormat.h"

#include <array>

std::optional<AudioFormatChoice>
chooseAudioFormat(const std::function<bool(QMediaFormat::FileFormat, QMediaFormat::AudioCodec)>& canEncode) {
    using File = QMediaFormat::FileFormat;
    using Codec = QMediaFormat::AudioCodec;
    // The order is the preference: where AAC is refused but Opus and FLAC pass, the result is Opus
    // in "ogg".
    const std::array<AudioFormatChoice, 5> preferred{{
        {File::MPEG4, Codec::AAC, QStringLiteral("m4a")},
        {File::Ogg, Codec::Opus, QStringLiteral("ogg")},
        {File::Ogg, Codec::Vorbis, QStringLiteral("ogg")},
        {File::FLAC, Codec::FLAC, QStringLiteral("flac")},
        {File::Wave, Codec::Wave, QStringLiteral("wav")},
    }};
    for (const AudioFormatChoice& choice : preferred) {
        if (canEncode(choice.file, choice.codec)) {
            return choice;
        }
    }
    return std::nullopt;
}
