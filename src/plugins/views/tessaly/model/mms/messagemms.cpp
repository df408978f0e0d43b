#include "tessaly/model/mms/messagemms.h"

#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile_text.h"
#include "tessaly/model/mms/attachmentnames.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/mms/messagesmilparser.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace {

/// The standard regions of a layout: root size, then "Image" and "Text" as width, height, left,
/// top.
struct LayoutRegions
{
    int width;
    int height;
    const char16_t* image[4];
    const char16_t* text[4];
};

constexpr LayoutRegions kLayouts[] = {
    {240, 320, {u"100.0%", u"50.0%", u"0.0%", u"50.0%"}, {u"100.0%", u"50.0%", u"0.0%", u"0.0%"}},
    {240, 320, {u"100.0%", u"50.0%", u"0.0%", u"0.0%"}, {u"100.0%", u"50.0%", u"0.0%", u"50.0%"}},
    {320, 240, {u"50.0%", u"100.0%", u"50.0%", u"0.0%"}, {u"50.0%", u"100.0%", u"0.0%", u"0.0%"}},
    {320, 240, {u"50.0%", u"100.0%", u"0.0%", u"0.0%"}, {u"50.0%", u"100.0%", u"50.0%", u"0.0%"}},
};

constexpr int kTextAboveImage = 1;
constexpr int kImageAboveText = 2;
constexpr int kTextLeftOfImage = 3;
constexpr int kImageLeftOfText = 4;

CSmilRegion standardRegion(const QString& name, const char16_t* const (&values)[4],
                           const QString& fit, QSize root)
{
    CSmilRegion region;
    region.name = name;
    if (values[0]) {
        region.width = QString::fromUtf16(values[0]);
        region.height = QString::fromUtf16(values[1]);
        region.left = QString::fromUtf16(values[2]);
        region.top = QString::fromUtf16(values[3]);
    }
    region.zIndex = u"0"_qs;
    region.fit = fit;
    region.rootSize = root;
    return region;
}

} // namespace

CMessageMMS::CMessageMMS()
{
    SetMessageType(kSendRequest);
    SetLayout(kImageAboveText);
}

CMessageMMS::~CMessageMMS()
{
    ClearContent();
}

QString CMessageMMS::GetPreviewText() const
{
    if (!m_subject.isEmpty())
        return m_subject;
    for (const CMessageSlide* slide : m_slides) {
        if (slide->HasText())
            return slide->GetText();
    }
    return {};
}

AMessage* CMessageMMS::Clone(bool asNew) const
{
    auto* copy = new CMessageMMS;
    copy->CopyContentFrom(this, asNew ? CopyAsNew : CopyWorking);
    return copy;
}

void CMessageMMS::CopyFrom(const AMessage* source)
{
    if (const auto* mms = qobject_cast<const CMessageMMS*>(source))
        CopyContentFrom(mms, CopyExact);
}

void CMessageMMS::CopyContentFrom(const CMessageMMS* source, int mode)
{
    if (!source)
        return;
    AMessage::CopyFrom(source, mode);
    m_subject = source->m_subject;
    m_layout = source->m_layout;
    m_width = source->m_width;
    m_height = source->m_height;
    m_regions = source->m_regions;
    if (!source->m_contentLoaded || source->m_presentationModified)
        return;

    ClearContent();
    m_presentationModified = false;
    m_smilParsed = false;
    m_smil = source->m_smil;
    for (int kind = 0; kind < AAttachmentFile::kKindCount; ++kind) {
        for (const AAttachmentFile* file : source->m_files[kind])
            m_files[kind].append(file->Clone());
    }
    m_contentLoaded = true;
}

void CMessageMMS::SetSubject(const QString& subject)
{
    m_subject = subject;
    NotifyContentChanged();
}

int CMessageMMS::GetSize()
{
    if (m_presentationModified)
        PrepareForSaving();
    int size = int(m_smil.size());
    for (const AAttachmentFile* file : GetAllAttachments())
        size += file->GetSize();
    return size;
}

bool CMessageMMS::HasAttachments() const
{
    return HasFiles();
}

bool CMessageMMS::HasFiles() const
{
    return std::any_of(m_files.begin(), m_files.end(),
                       [](const auto& list) { return !list.isEmpty(); });
}

void CMessageMMS::SetLayout(int layout)
{
    m_layout = layout;
    const bool standard = layout >= kTextAboveImage && layout <= kImageLeftOfText;
    const LayoutRegions none{0, 0, {}, {}};
    const LayoutRegions& regions = standard ? kLayouts[layout - 1] : none;
    if (standard) {
        m_width = regions.width;
        m_height = regions.height;
    }
    const QSize root(m_width, m_height);
    m_regions.clear();
    m_regions.append(standardRegion(u"Image"_qs, regions.image, u"meet"_qs, root));
    m_regions.append(standardRegion(u"Text"_qs, regions.text, u"scroll"_qs, root));
    NotifyContentChanged();
}

void CMessageMMS::DetectLayout()
{
    m_layout = 0;
    const CSmilRegion text = FindRegion(u"Text"_qs);
    const CSmilRegion picture = FindRegion(u"Image"_qs);
    if (text.IsEmpty() || picture.IsEmpty())
        return;
    const QSize root(m_width, m_height);
    QRect textRect;
    QRect pictureRect;
    if (!text.GetRect(root, textRect) || !picture.GetRect(root, pictureRect))
        return;

    if (textRect.bottom() < pictureRect.top())
        m_layout = kTextAboveImage;
    else if (pictureRect.bottom() < textRect.top())
        m_layout = kImageAboveText;
    else if (textRect.right() < pictureRect.left())
        m_layout = kTextLeftOfImage;
    else if (pictureRect.right() < textRect.left())
        m_layout = kImageLeftOfText;
    else
        m_layout = m_width < m_height ? kImageAboveText : kImageLeftOfText;
}

float CMessageMMS::GetAspectRatio() const
{
    return m_height == 0 ? 0.0F : float(m_width) / float(m_height);
}

CSmilRegion CMessageMMS::FindRegion(const QString& name) const
{
    for (const CSmilRegion& region : m_regions) {
        if (region.name.compare(name, Qt::CaseInsensitive) == 0)
            return region;
    }
    return {};
}

bool CMessageMMS::UpdateRegion(const CSmilRegion& region)
{
    for (CSmilRegion& existing : m_regions) {
        if (existing.name.compare(region.name, Qt::CaseInsensitive) == 0) {
            const QString name = existing.name;
            existing = region;
            existing.name = name;
            return true;
        }
    }
    return false;
}

CMessageSlide* CMessageMMS::GetSlide(int index) const
{
    return index >= 0 && index < m_slides.size() ? m_slides.at(index) : nullptr;
}

void CMessageMMS::MarkModified()
{
    if (!m_parsing)
        m_presentationModified = true;
}

int CMessageMMS::InsertSlide(CMessageSlide* slide, int index)
{
    if (index < 0 || index > m_slides.size())
        index = int(m_slides.size());
    m_slides.insert(index, slide);
    MarkModified();
    NotifyContentChanged();
    return index;
}

void CMessageMMS::RemoveSlide(CMessageSlide* slide)
{
    if (!m_slides.contains(slide))
        return;
    for (int slot = 0; slot < CMessageSlide::kSlotCount; ++slot)
        RemoveItemFromSlide(slide, slot);
    m_slides.removeOne(slide);
    MarkModified();
    NotifyContentChanged();
}

void CMessageMMS::ReorderSlides(const QList<int>& order)
{
    QList<CMessageSlide*> reordered;
    for (const int index : order) {
        if (CMessageSlide* slide = GetSlide(index); slide && !reordered.contains(slide))
            reordered.append(slide);
    }
    // A slide that the order leaves out stays, at the end, so that none is lost.
    for (CMessageSlide* slide : m_slides) {
        if (!reordered.contains(slide))
            reordered.append(slide);
    }
    m_slides = reordered;
    m_presentationModified = true;
    NotifyContentChanged();
}

void CMessageMMS::SetSlideDuration(CMessageSlide* slide, int ms)
{
    if (!slide)
        return;
    slide->SetDuration(ms);
    MarkModified();
    NotifyContentChanged();
}

void CMessageMMS::SetSlideText(CMessageSlide* slide, const QString& text)
{
    if (!slide)
        return;
    if (text.isEmpty()) {
        if (slide->HasText())
            RemoveItemFromSlide(slide, CMessageSlide::SlotText);
    } else if (CAttachmentFile_Text* file = slide->GetTextFile()) {
        file->SetText(text);
        MarkModified();
    } else {
        auto* created = new CAttachmentFile_Text(
            text,
            QCoreApplication::translate("Filename", "Text.txt",
                                        "File name for the unnamed text attachments in MMS."));
        AddAttachmentFile(created);
        AddItemToSlide(slide, new CAttachment(created));
    }
    NotifyContentChanged();
}

QList<AAttachmentFile*>* CMessageMMS::FileList(int kind)
{
    if (kind < 0 || kind >= AAttachmentFile::kKindCount)
        return nullptr;
    return &m_files[kind];
}

void CMessageMMS::TakeFileIntoThread(AAttachmentFile* file)
{
    // A file decoded on a loader's thread would otherwise belong to a thread that ends.
    if (file->thread() != thread() && file->thread() == QThread::currentThread())
        file->moveToThread(thread());
}

void CMessageMMS::AddAttachmentFile(AAttachmentFile* file)
{
    CAttachmentNames names(GetAllAttachments());
    AddAttachmentFile(file, names);
}

void CMessageMMS::AddAttachmentFile(AAttachmentFile* file, CAttachmentNames& names)
{
    QList<AAttachmentFile*>* list = file ? FileList(file->GetKind()) : nullptr;
    if (!list)
        return;
    file->SetFilePath(names.UniqueName(file->GetFilePath(), file->GetKind()));
    file->SetContentName(names.UniqueContentName(file->GetContentName()));
    names.Take(*file);
    file->setParent(nullptr);
    TakeFileIntoThread(file);
    list->append(file);
}

bool CMessageMMS::RemoveAttachmentFile(AAttachmentFile* file)
{
    if (!file || file->GetKind() < AAttachmentFile::KindBusinessCard)
        return false;
    QList<AAttachmentFile*>* list = FileList(file->GetKind());
    if (!list || !list->removeOne(file))
        return false;
    file->setParent(nullptr);
    NotifyContentChanged();
    return true;
}

void CMessageMMS::AddItemToSlide(CMessageSlide* slide, CAttachment* item)
{
    if (!slide || !item || !item->GetFile())
        return;
    item->GetFile()->IncrementUseCount();
    slide->SetItem(item->GetFile()->GetKind(), item);
    MarkModified();
    NotifyContentChanged();
}

void CMessageMMS::RemoveItemFromSlide(CMessageSlide* slide, CAttachment* item)
{
    if (!item || !item->GetFile())
        return;
    RemoveItemFromSlide(slide, item->GetFile()->GetKind());
}

void CMessageMMS::RemoveItemFromSlide(CMessageSlide* slide, int slot)
{
    if (!slide || !slide->HasItem(slot))
        return;
    CAttachment* item = slide->TakeItem(slot);
    AAttachmentFile* file = item->GetFile();
    item->deleteLater();
    if (file) {
        file->DecrementUseCount();
        if (file->GetUseCount() < 1) {
            if (QList<AAttachmentFile*>* list = FileList(file->GetKind()))
                list->removeOne(file);
            file->deleteLater();
        }
    }
    MarkModified();
    NotifyContentChanged();
}

QList<AAttachmentFile*> CMessageMMS::GetAllAttachments() const
{
    QList<AAttachmentFile*> files;
    for (const auto& list : m_files)
        files += list;
    return files;
}

QList<AAttachmentFile*> CMessageMMS::GetAttachments(int selector) const
{
    using File = AAttachmentFile;
    switch (selector) {
    case kImagesAndVideos:
        return m_files[File::KindImage] + m_files[File::KindVideo];
    case kCardsAndOthers:
        return m_files[File::KindBusinessCard] + m_files[File::KindOther];
    case kAllButText:
        return m_files[File::KindImage] + m_files[File::KindMusic] + m_files[File::KindVideo]
               + m_files[File::KindBusinessCard] + m_files[File::KindOther];
    default:
        if (selector >= 0 && selector < File::kKindCount)
            return m_files[selector];
        return {};
    }
}

AAttachmentFile* CMessageMMS::FindAttachmentBySource(int kind, const QString& src) const
{
    if (kind < 0 || kind >= AAttachmentFile::kKindCount)
        return nullptr;
    const QString asLatin1 = QString::fromLatin1(src.toUtf8());
    const auto same = [](const QString& a, const QString& b) {
        return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
    };
    for (AAttachmentFile* file : m_files[kind]) {
        const QString& name = file->GetFilePath();
        const QString& contentName = file->GetContentName();
        if (same(name, src) || same(name, asLatin1) || same(u"cid:"_qs + contentName, src)
            || same(contentName, src) || same(file->GetOriginalName(), src))
            return file;
    }
    return nullptr;
}

void CMessageMMS::MakeUniqueAttachmentName(QString& name, int kind) const
{
    name = CAttachmentNames(GetAllAttachments()).UniqueName(name, kind);
}

bool CMessageMMS::ParseSmil()
{
    if (m_smilParsed)
        return true;
    // Slides made on the PC are the presentation already; reading the text would add them twice.
    if (!m_slides.isEmpty()) {
        m_smilParsed = true;
        return true;
    }
    m_parsing = true;
    bool read = true;
    if (m_smil.isEmpty())
        BuildSlidesFromParts();
    else
        read = CMessageSmilParser().ReadSMIL(this);
    DetectLayout();
    m_smilParsed = true;
    m_parsing = false;
    return read;
}

void CMessageMMS::BuildSlidesFromParts()
{
    using File = AAttachmentFile;
    QList<File*> files;
    for (int kind : {File::KindImage, File::KindMusic, File::KindVideo, File::KindText})
        files += m_files[kind];
    // Files made here, which have no part number, follow those that were read.
    std::stable_sort(files.begin(), files.end(), [](const File* a, const File* b) {
        return unsigned(a->GetPartNumber()) < unsigned(b->GetPartNumber());
    });

    // Each file goes on the last slide while its place there is free, so that a text and its
    // picture share a slide and a row of pictures makes a slide each.
    CMessageSlide* slide = nullptr;
    for (File* file : files) {
        const bool visual =
            file->GetKind() == File::KindImage || file->GetKind() == File::KindVideo;
        const int slot = visual ? CMessageSlide::kSlotVisual : file->GetKind();
        if (!slide || slide->HasItem(slot)) {
            slide = new CMessageSlide;
            InsertSlide(slide, -1);
        }
        AddItemToSlide(slide, new CAttachment(file));
    }
}

bool CMessageMMS::WriteSmil()
{
    if (m_parsing)
        return true;
    const bool written = CMessageSmilParser().WriteSMIL(this);
    m_presentationModified = false;
    return written;
}

bool CMessageMMS::ClearContent()
{
    while (!m_slides.isEmpty())
        delete m_slides.takeLast();
    for (auto& list : m_files) {
        qDeleteAll(list);
        list.clear();
    }
    m_smilParsed = false;
    m_contentLoaded = false;
    return true;
}
