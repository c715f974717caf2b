#pragma once

// Putting files and voice recordings into the open note: what the format bar's attach menu does once
// the files are chosen, and its recording command. Everything a command adds is one undo step of the
// note and says what happened in the page's flash.
//
// An attachment goes to the caret of the text block that has, or last had, the focus. When no text
// block of the open note has had the focus, it goes into a new text block at the note's end, so a
// command never reports an attachment that did not happen and a recording is never lost. A file larger
// than a note takes in (25 MB) is refused with a message, so a note can always be saved. A recording's
// file is deleted once its bytes are in the note, and a recording still running when the page goes
// is put into a note too.
//
// Getting an attachment out again: it is opened with the desktop's application for it, from a private
// copy (AttachmentFile.h), or saved where the user chooses; a failure of either says so in the flash.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class AudioNote;
class NotesController;
class RichTextController;

namespace RichTextFormat {
struct Attachment;
}

class NoteAttaching final : public QObject {
    Q_OBJECT

public:
    /// What the attach dialog offers.
    enum class Kind { photoOrVideo, anyFile };
    using RecorderFactory = std::function<std::unique_ptr<AudioNote>()>;

    /// The recorder is made by `makeRecorder` (the microphone through the sound library, on the notes'
    /// scheduler, when none is given) at the first recording: starting the sound system is too slow for
    /// opening the page, and a visit that records nothing would hold it for the rest of the run.
    NoteAttaching(NotesController& notes, RichTextController& format, RecorderFactory makeRecorder = {},
                  QObject* parent = nullptr);
    ~NoteAttaching() override;

    bool isRecording() const;
    /// Null until the first recording.
    AudioNote* recorder() const { return recorder_.get(); }

    /// Puts the files into the open note in the given order as one undo step and says "Attached" or
    /// "Attached 3 files". Nothing chosen changes nothing; with a file larger than 25 MB among them
    /// nothing is attached and the flash says why.
    void attachFiles(const QStringList& paths);
    /// Recording is about to be offered (the Attach menu opens): the sound library starts opening on a
    /// worker thread, so that a recording chosen there does not wait for it.
    void prepareRecording();
    /// Starts a recording, or stops the running one and puts it into the open note. While no live note
    /// is open a running recording goes on, since there is nowhere to put it.
    void toggleRecording();
    /// The page is going away: a running recording is stopped and put into the open note, or into a
    /// new note when no live note is open, rather than left behind.
    void finishRecording();

    /// Opens the attachment with the desktop's application for its type.
    void open(const RichTextFormat::Attachment& attachment);
    /// Asks where to save the attachment (`chooseSavePath`, with its name proposed) and writes it there.
    void saveAs(const RichTextFormat::Attachment& attachment);
    /// The save dialog: given the proposed path, the chosen one, or empty when cancelled. A test puts its
    /// own here.
    std::function<QString(const QString& proposed)> chooseSavePath;

signals:
    void recordingChanged(bool recording);

private:
    /// Into the focused (or last focused) text block, else into a new one at the note's end; false when
    /// no live note is open.
    bool put(const std::vector<RichTextFormat::Attachment>& attachments);
    /// Stops the recording and puts it into the open note, saying how that went.
    void attachRecording();

    NotesController& notes_;
    RichTextController& format_;
    RecorderFactory makeRecorder_;
    /// The recorder is the sound library's (no factory was given).
    bool soundLibrary_ = false;
    std::unique_ptr<AudioNote> recorder_;
};
