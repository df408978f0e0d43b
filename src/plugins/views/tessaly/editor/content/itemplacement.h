#pragma once

#include <QtGlobal>

class AAttachmentFile;
class CMessageMMS;
class CMessageSlide;
class QString;

/// How an item enters a multimedia message, and what the message weighs afterwards: the octets and
/// names of all its files and its presentation, as they go to the phone. The sizes are counted on a
/// copy of the message's structure that shares its data, so the message itself stays as it is.
namespace itemplacement {

/// Takes out of the slide what an item of the kind may not join: for an image the image and the
/// video, for music the music and the video, for a video everything but the text.
void makeRoom(CMessageMMS& message, CMessageSlide& slide, int kind);

/// Adds the file to the message and, with a slide, puts it there after making room. The message
/// owns the file afterwards.
void place(CMessageMMS& message, CMessageSlide* slide, AAttachmentFile* file);

/// The message's size once a file of the kind, named `fileName` and of `dataSize` octets, is
/// placed on `slide`. Without a slide a picture, sound or video goes on a new last slide; a
/// business card never goes on a slide.
qint64 sizeAfterPlacing(const CMessageMMS& message, const CMessageSlide* slide, int kind,
                        const QString& fileName, qint64 dataSize);

/// The message's size once the text of the slide is `text`.
qint64 sizeAfterTyping(const CMessageMMS& message, const CMessageSlide& slide, const QString& text);

} // namespace itemplacement
