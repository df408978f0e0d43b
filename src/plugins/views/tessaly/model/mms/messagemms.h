#pragma once

#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/smilregion.h"

#include <array>

class CAttachment;
class CAttachmentNames;
class CMessageSlide;

namespace gantry {
class CMMSHeader;
class CMultipartContainer;
} // namespace gantry

/// A multimedia message: a subject, attachment files by kind, and slides laid out by a SMIL
/// presentation. It travels in the MMS encapsulation to and from the phone and ".mms" files.
class CMessageMMS : public AMessage
{
    Q_OBJECT

public:
    /// Selectors of `GetAttachments` beyond the kinds.
    static constexpr int kImagesAndVideos = 10;
    static constexpr int kCardsAndOthers = 11;
    static constexpr int kAllButText = 12;
    /// The MMS message type of a message to send.
    static constexpr int kSendRequest = 0x80;

    CMessageMMS();
    ~CMessageMMS() override;

    int GetType() const override { return KindMultimedia; }
    QString GetPreviewText() const override;
    QString GetWrappedText() const override { return GetPreviewText(); }
    AMessage* Clone(bool asNew) const override;
    void CopyFrom(const AMessage* source) override;
    using AMessage::CopyFrom;
    using AMessage::LoadData;
    bool LoadData(const phone::CA_MMS_DATA* record, std::uint32_t folderId) override;
    int SaveToFile(const QString& path) override { return SaveToFile(path, false); }
    int LoadFromFile(const QString& path) override;
    bool HasSubject() const override { return !m_subject.isEmpty(); }
    QString GetSubject() const override { return m_subject; }
    void SetSubject(const QString& subject) override;
    int GetSize() override;
    bool HasAttachments() const override;
    bool HasBusinessCard() const override
    {
        return !m_files[AAttachmentFile::KindBusinessCard].isEmpty();
    }
    bool PrepareForSaving() override { return WriteSmil(); }
    /// Writes a ".mms" file; with `retry`, a message that cannot be written whole and has no
    /// files is written with its header alone. 0, or an error code.
    virtual int SaveToFile(const QString& path, bool retry);

    // Layout and regions.
    int GetLayout() const { return m_layout; }
    /// 1 to 4 set the root size and the standard regions "Image" and "Text".
    void SetLayout(int layout);
    void DetectLayout();
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetHeight() const { return m_height; }
    void SetHeight(int height) { m_height = height; }
    float GetAspectRatio() const;
    void ClearRegions() { m_regions.clear(); }
    /// A copy of the region of that name, compared without case; an empty region when none.
    CSmilRegion FindRegion(const QString& name) const;
    void AddRegion(const CSmilRegion& region) { m_regions.append(region); }
    bool UpdateRegion(const CSmilRegion& region);
    QList<CSmilRegion> GetRegions() const { return m_regions; }

    // Slides.
    int GetSlideCount() const { return int(m_slides.size()); }
    CMessageSlide* GetSlide(int index) const;
    int IndexOfSlide(CMessageSlide* slide) const { return int(m_slides.indexOf(slide)); }
    /// Out of range appends; the message owns the slide. Answers the index used.
    int InsertSlide(CMessageSlide* slide, int index);
    /// Takes the slide and its items out; the slide is the caller's afterwards.
    void RemoveSlide(CMessageSlide* slide);
    void ReorderSlides(const QList<int>& order);
    void SetSlideDuration(CMessageSlide* slide, int ms);
    void SetSlideText(CMessageSlide* slide, const QString& text);

    // Attachment files, which the message owns.
    void AddAttachmentFile(AAttachmentFile* file);
    /// Only business cards and other files; the file is the caller's afterwards.
    bool RemoveAttachmentFile(AAttachmentFile* file);
    void AddItemToSlide(CMessageSlide* slide, CAttachment* item);
    void RemoveItemFromSlide(CMessageSlide* slide, CAttachment* item);
    void RemoveItemFromSlide(CMessageSlide* slide, int slot);
    QList<AAttachmentFile*> GetAllAttachments() const;
    QList<AAttachmentFile*> GetAttachments(int selector) const;
    /// The file of that kind that a presentation's "src" names.
    AAttachmentFile* FindAttachmentBySource(int kind, const QString& src) const;
    void MakeUniqueAttachmentName(QString& name, int kind) const;

    // The presentation.
    bool IsSmilParsed() const { return m_smilParsed; }
    bool ParseSmil();
    bool WriteSmil();
    bool IsPresentationModified() const { return m_presentationModified; }
    void SetPresentationModified(bool modified) { m_presentationModified = modified; }
    bool IsContentLoaded() const { return m_contentLoaded; }
    void SetContentLoaded(bool loaded) { m_contentLoaded = loaded; }
    const QByteArray& GetSmilData() const { return m_smil; }
    void SetSmilData(const QByteArray& smil) { m_smil = smil; }
    bool ClearContent();

    // The encapsulation.
    bool GetDataFromHeader(const gantry::CMMSHeader* header);
    bool GetDataFromContainer(const gantry::CMultipartContainer* container);
    bool SetDataToHeader(gantry::CMMSHeader* header) const;
    bool SetDataToContainer(gantry::CMultipartContainer* container) const;
    /// Fills the record that the phone takes; its data points into `encoded`, which must outlive
    /// it. False, with the data fields left alone, when the message cannot be encoded.
    bool GetCAStruct(phone::CA_MMS_DATA* record, QByteArray& encoded);
    /// The message encoded, or empty when it cannot be.
    QByteArray Encode();
    /// Reads an encoded message into this one.
    bool Decode(const QByteArray& encoded);

    void CopyContentFrom(const CMessageMMS* source, int mode);

private:
    void MarkModified();
    /// Adds one of many files, with the names that those before it took.
    void AddAttachmentFile(AAttachmentFile* file, CAttachmentNames& names);
    /// The slides of a message that came without a presentation: its files in the order of its
    /// parts.
    void BuildSlidesFromParts();
    QList<AAttachmentFile*>* FileList(int kind);
    bool HasFiles() const;
    void TakeFileIntoThread(AAttachmentFile* file);

    QString m_subject;
    int m_layout = 0;
    int m_width = 0;
    int m_height = 0;
    QList<CSmilRegion> m_regions;
    QByteArray m_smil;
    bool m_parsing = false;
    bool m_presentationModified = false;
    std::array<QList<AAttachmentFile*>, AAttachmentFile::kKindCount> m_files;
    bool m_contentLoaded = false;
    bool m_smilParsed = false;
    QList<CMessageSlide*> m_slides;
};
