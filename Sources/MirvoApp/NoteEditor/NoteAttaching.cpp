/*
 * Puts files and finished sound recordings into the open note as attachments, and opens or saves
 * attachments already there. Files and recordings are read whole into memory first and then meet
 * in put, which needs a live note and reports whether it had one. The recorder is made at the
 * first start and kept, and whether it is running decides if toggleRecording begins or ends a
 * recording. Results and failures are shown as flash messages, while a missing live note or a
 * cancelled save dialog ends the action silently.
 */
#include "MirvoApp/NoteEditor/NoteAttaching.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/MediaLoader.h"
#include "MirvoApp/Base/UserFile.h"
#include "MirvoApp/Controls/DesktopOpen.h"
#include "MirvoApp/Controls/StartFolders.h"
#include "MirvoApp/NoteEditor/AttachmentFile.h"
#include "MirvoApp/NoteEditor/AudioNote.h"
#include "MirvoApp/NoteEditor/BlockTextView.h"
#include "MirvoApp/NoteEditor/NoteDocument.h"
#include "MirvoApp/NoteEditor/NotesController.h"
#include "MirvoApp/NoteEditor/RichTextController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace {

/// A text block holding the attachments, each on a line of its own, as a text view would capture it.
RichText blockHolding(const std::vector<RichTextFormat::Attachment>& attachments) {
    NoteDocument document;
    // Loaded before the cursor is made, so the cursor starts out in the empty document that the
    // attachments go into.
    document.load(RichText());
    QTextCursor cursor(&document);
    for (const RichTextFormat::Attachment& attachment : attachments) {
        document.insertAttachment(cursor, attachment);
    }
    return document.captured();
}

// A file of exactly the limit passes. QFileInfo gives size 0 for a missing file, so that passes
// too and has to be caught when it is read.
bool tooLarge(const QString& path) {
    return QFileInfo(path).size() > NoteText::largestAttachment;
}

} // namespace

NoteAttaching::NoteAttaching(NotesController& notes, RichTextController& format, RecorderFactory makeRecorder,
                             QObject* parent)
    : QObject(parent), notes_(notes), format_(format), makeRecorder_(std::move(makeRecorder)) {
    // The member is tested because the parameter has been moved from. The default factory holds a
    // reference to the controller, which must therefore outlive this object.
    if (!makeRecorder_) {
        makeRecorder_ = [&notes] { return std::make_unique<AudioNote>(notes.scheduler()); };
        soundLibrary_ = true;
    }
    chooseSavePath = [](const QString& proposed) {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), Loc::t("Save Attachment"),
                                            proposed);
    };
}

NoteAttaching::~NoteAttaching() = default;

bool NoteAttaching::isRecording() const {
    return recorder_ && recorder_->isRecording();
}

// Returns false, with nothing changed, when no live note is open. Otherwise the step is recorded
// before the note changes, by either of the two ways below.
bool NoteAttaching::put(const std::vector<RichTextFormat::Attachment>& attachments) {
    if (!notes_.draft().liveNoteOpen()) {
        return false;
    }
    notes_.draft().recordStep();
    BlockTextView* view = format_.textView();
    if (view && view->isEditable()) {
        for (const RichTextFormat::Attachment& attachment : attachments) {
            format_.attach(attachment);
        }
        // All of them are one step; what is typed next is another.
        notes_.draft().closeStep();
        return true;
    }
    // Without an editable view there is no cursor to insert at, so the attachments become a new
    // text block at the note's end. The change is made on a copy, which stamp takes over.
    Note note = *notes_.draft().note();
    note.blocks.push_back(NoteBlock::text(blockHolding(attachments)));
    notes_.draft().stamp(std::move(note));
    return true;
}

namespace {

/// What the flash says when a chosen file cannot go into the note.
QString refusalText(NoteText::Refusal refusal) {
    switch (refusal) {
    case NoteText::Refusal::tooLarge:
        return QStringLiteral("Could not attach a file larger than 25 MB");
    case NoteText::Refusal::folder:
        return QStringLiteral("Could not attach a folder: only ordinary files can be attached");
    case NoteText::Refusal::pipe:
        return QStringLiteral("Could not attach a pipe: only ordinary files can be attached");
    case NoteText::Refusal::device:
        return QStringLiteral("Could not attach a device: only ordinary files can be attached");
    case NoteText::Refusal::notAFile:
        return QStringLiteral("Could not attach it: only ordinary files can be attached");
    // Both leave the switch for the general message below; attachFiles tests for none before it
    // asks for a text.
    case NoteText::Refusal::unreadable:
    case NoteText::Refusal::none:
        break;
    }
    return QStringLiteral("Could not read the file to attach");
}

} // namespace

void NoteAttaching::attachFiles(const QStringList& paths) {
    if (paths.isEmpty() || !notes_.draft().liveNoteOpen()) {
        return;
    }
    // All of the choice or nothing of it, so one bad file never leaves half an attachment.
    std::vector<RichTextFormat::Attachment> attachments;
    attachments.reserve(std::size_t(paths.size()));
    for (const QString& path : paths) {
        NoteText::ReadFile read = NoteText::readFile(path, QFileInfo(path).fileName());
        // With three paths of which the second is a folder, the first file's bytes are dropped,
        // the third is never read and the note stays as it was.
        if (read.refusal != NoteText::Refusal::none) {
            notes_.flash().fail(refusalText(read.refusal));
            return;
        }
        attachments.push_back(std::move(read.attachment));
    }
    if (!put(attachments)) {
        return;
    }
    notes_.flash().show(paths.size() == 1 ? QStringLiteral("Attached")
                                          : QStringLiteral("Attached %1 files").arg(paths.size()));
}

// Preloads only for the default recorder and only until one exists; a recorder from a factory
// passed in does not bring the preload about.
void NoteAttaching::prepareRecording() {
    if (soundLibrary_ && !recorder_) {
        MediaLoader::preload();
    }
}

void NoteAttaching::toggleRecording() {
    // With no live note open, a running recording simply goes on: stopping it here would leave its
    // sound without a place. finishRecording makes a note for that case instead.
    if (isRecording()) {
        if (notes_.draft().liveNoteOpen()) {
            attachRecording();
        }
        return;
    }
    // The signal is connected once, together with the making of the recorder. Connecting at each
    // start would send recordingChanged twice per change from the second recording on.
    if (!recorder_) {
        recorder_ = makeRecorder_();
        connect(recorder_.get(), &AudioNote::recordingChanged, this, &NoteAttaching::recordingChanged);
    }
    // The callback may run after this object is destroyed; the QPointer is null by then, where a
    // captured this would dangle.
    QPointer<NoteAttaching> self(this);
    recorder_->start([self](bool began) {
        if (!self) {
            return;
        }
        if (began) {
            self->notes_.flash().show(QStringLiteral("Recording \u2014 press Stop when done"));
        } else {
            self->notes_.flash().fail(QStringLiteral("Mirvo needs permission to use the microphone"));
        }
    });
}

void NoteAttaching::finishRecording() {
    if (!isRecording()) {
        return;
    }
    // The note must be there before attachRecording runs, since put refuses without one.
    if (!notes_.draft().liveNoteOpen()) {
        notes_.newNote();
    }
    attachRecording();
}

// Needs a recorder, which both callers ensure by checking isRecording first. The size is checked
// before the file is read, so an oversized recording is never loaded into memory.
void NoteAttaching::attachRecording() {
    const std::optional<AudioNote::Recording> recording = recorder_->stop();
    if (!recording) {
        notes_.flash().fail(QStringLiteral("Recording failed"));
        return;
    }
    if (tooLarge(recording->path)) {
        // Left in the private folder rather than deleted: it is not in the note.
        notes_.flash().fail(QStringLiteral("Could not attach the recording: it is larger than 25 MB"));
        return;
    }
    const RichTextFormat::Attachment attachment =
        NoteText::readAttachment(recording->path, recording->displayName);
    // Empty bytes are tested first, so put never adds an attachment without content.
    if (attachment.bytes.empty() || !put({attachment})) {
        notes_.flash().fail(QStringLiteral("Recording failed"));
        return;
    }
    // Removed only now that the note holds the bytes; after a failed read or put the file stays on
    // disk as the only copy.
    QFile::remove(recording->path);
    notes_.flash().show(QStringLiteral("Recording attached"));
}

void NoteAttaching::open(const RichTextFormat::Attachment& attachment) {
    const QString failure = QStringLiteral("Could not open the attachment");
    if (attachment.bytes.empty()) {
        // A file that could not be read when it was attached: there is nothing to open.
        notes_.flash().fail(failure);
        return;
    }
    int error = 0;
    const QString path = AttachmentFile::privateCopy(attachment, &error);
    if (path.isEmpty()) {
        notes_.flash().fail(failure + QStringLiteral(": ") + UserFile::reason(error));
        return;
    }
    // The message is captured by value because the callback may run after this method has
    // returned.
    DesktopOpen::open(path, this, [this, failure] { notes_.flash().fail(failure); });
}

void NoteAttaching::saveAs(const RichTextFormat::Attachment& attachment) {
    const QString proposed = QDir(StartFolders::home()).filePath(AttachmentFile::fileName(attachment));
    // An unset chooser gives an empty path and so counts as a cancelled dialog.
    const QString path = chooseSavePath ? chooseSavePath(proposed) : QString();
    if (path.isEmpty()) {
        return;
    }
    int error = 0;
    // Saving over a link replaces the file it points at, as any editor does.
    if (!UserFile::write(path, QByteArray::fromStdString(attachment.bytes), UserFile::Links::follow,
                         &error)) {
        notes_.flash().fail(QStringLiteral("Could not save the attachment: ") + UserFile::reason(error));
        return;
    }
    notes_.flash().show(QStringLiteral("Saved"));
}
