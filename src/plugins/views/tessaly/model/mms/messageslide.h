#pragma once

#include <QList>
#include <QObject>

#include <array>

class AAttachmentFile;
class CAttachment;
class CAttachmentFile_Image;
class CAttachmentFile_Music;
class CAttachmentFile_Text;
class CAttachmentFile_Video;

/// One page of a presentation: at most a picture, a sound, a video and a text, for a time. The
/// slots are numbered like the kinds of the files they hold. The slide owns its items, not their
/// files; the message's operations keep use counts right, the slide's own setters do not.
class CMessageSlide : public QObject
{
    Q_OBJECT

public:
    enum Slot { SlotImage = 0, SlotMusic = 1, SlotVideo = 2, SlotText = 3 };
    static constexpr int kSlotCount = 4;
    /// The one visual slot: the picture, or else the video.
    static constexpr int kSlotVisual = 10;
    static constexpr int kDefaultDurationMs = 8000;

    CMessageSlide();
    ~CMessageSlide() override;

    int GetDuration() const { return m_duration; }
    void SetDuration(int ms) { m_duration = ms; }

    bool HasItem(int slot) const;
    bool HasImage() const { return HasItem(SlotImage); }
    bool HasMusic() const { return HasItem(SlotMusic); }
    bool HasVideo() const { return HasItem(SlotVideo); }
    bool HasText() const { return HasItem(SlotText); }
    bool HasMedia() const { return HasImage() || HasVideo() || HasMusic(); }

    CAttachment* GetItem(int slot) const;
    AAttachmentFile* GetFile(int slot) const;
    CAttachmentFile_Image* GetImage() const;
    CAttachmentFile_Music* GetMusic() const;
    CAttachmentFile_Video* GetVideo() const;
    CAttachmentFile_Text* GetTextFile() const;
    QString GetText() const;
    /// The files of the filled slots, in slot order.
    QList<AAttachmentFile*> GetFiles() const;

    /// An earlier item of the slot is not deleted; take it out first.
    void SetItem(int slot, CAttachment* item);
    /// The item, now the caller's; null when the slot was empty.
    CAttachment* TakeItem(int slot);

private:
    int m_duration = kDefaultDurationMs;
    std::array<CAttachment*, kSlotCount> m_items{};
};
