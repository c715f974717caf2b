#pragma once

// The notes page's voice recorder: one recording at a time from the default microphone into a file of
// its own, handed back when it stops. It knows nothing of notes; the page attaches the file and then
// deletes it.
//
// Recordings go to a private folder (0700) under the user's runtime folder, or the cache folder where
// there is none, each under a unique name created exclusively with mode 0600, so no other user can
// read a voice note or slip a file in its place. The name a user sees is `displayName`.

#include "MirvoApp/Base/MediaServices.h"
#include "MirvoApp/Base/Scheduler.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

/// The capture of the sound and speech library (Base/MediaServices.h); where the library cannot be
/// opened, one with no input, so recording is refused as it is without a microphone.
std::unique_ptr<AudioCapture> makeMultimediaCapture();

class AudioNote final : public QObject {
    Q_OBJECT

public:
    struct Recording {
        /// The file on disk, in the private folder.
        QString path;
        /// "Mirvo recording 2024-05-01 at 14.03.22.m4a"
        QString displayName;
    };

    /// Records through Qt Multimedia; a recording is stamped with the moment `scheduler` gives as it begins.
    explicit AudioNote(std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);
    AudioNote(std::unique_ptr<AudioCapture> capture, std::shared_ptr<Scheduler> scheduler, QString folder,
              QObject* parent = nullptr);
    ~AudioNote() override;

    bool isRecording() const { return recording_.has_value(); }

    /// Asks to begin; `done` runs later on this object's thread with whether recording began: true once
    /// sound from the microphone reaches the file (the recording counts as running from the call on, so
    /// it can be stopped meanwhile), false when it cannot begin or the microphone gives nothing. Refused
    /// (false) while a recording runs, so a second press never replaces the one being made.
    void start(std::function<void(bool began)> done);
    /// Ends the recording: its file when there is one on disk, else nothing.
    std::optional<Recording> stop();

    /// "2024-05-01 at 14.03.22": the recording's start in the name a user sees.
    static QString stamp(const QDateTime& moment);
    /// The private folder of recordings, made (0700) when missing; empty when it cannot be made safe.
    static QString privateFolder();

signals:
    void recordingChanged(bool recording);

private:
    bool begin(const std::function<void(bool began)>& done);

    std::unique_ptr<AudioCapture> capture_;
    std::shared_ptr<Scheduler> scheduler_;
    QString folder_;
    std::optional<Recording> recording_;
    // Which recording an answer from the capture belongs to.
    unsigned run_ = 0;
};
