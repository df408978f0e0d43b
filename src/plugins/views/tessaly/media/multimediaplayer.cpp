#include "tessaly/media/multimediaplayer.h"

#include "corbane/async/asyncmanager.h"
#include "corbane/media/mmediabase.h"
#include "platform/filenames.h"
#include "tamlin/immcu.h"
#include "tessaly/media/tamlinoperation_thumbnail.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/model/utils/utils.h"
#include "tessaly/slides/slide.h"
#include "tessaly/slides/slidemusicitem.h"
#include "tessaly/slides/slidevideoitem.h"

namespace {

const QString kMusicPrefix = u"MMSMusic.tmp."_qs;
const QString kVideoPrefix = u"MMSVideo.tmp."_qs;
constexpr int kFinished = 100;

} // namespace

CMultimediaPlayer::CMultimediaPlayer(CContext* context, QObject* parent)
    : QObject(parent)
    , m_operations(std::make_unique<CAsyncManager>())
    , mp_context(context)
{}

CMultimediaPlayer::~CMultimediaPlayer()
{
    if (m_media)
        m_media->Close();
    m_media.reset();
    m_operations.reset();
}

void CMultimediaPlayer::Initialize()
{
    m_media = std::make_unique<CMMediaBase>();
    connect(m_media.get(), &CMMediaBase::errorEvent, this, &CMultimediaPlayer::ErrorEvent);
    connect(m_media.get(), &CMMediaBase::statusChanged, this, &CMultimediaPlayer::StatusChanged);
}

QString CMultimediaPlayer::MakeCopy(const AAttachmentFile* file, const QString& prefix) const
{
    // The name comes from the sender: only its last part, made safe, joins the folder.
    const QString name = platform::safeLastComponent(file->GetFilePath(), u"attachment"_qs);
    const QString path = CUtils::GetUniqueFileName(CUtils::GetTempFolder() + u'/' + prefix + name);
    if (path.isEmpty() || !CUtils::SaveToFile(file->GetDataRef(), path))
        return {};
    return path;
}

bool CMultimediaPlayer::PlaySlide(ASlide* slide)
{
    const CMessageSlide* content = slide ? slide->GetSlide() : nullptr;
    if (!content)
        return false;
    bool started = false;
    if (content->HasMusic())
        started = PlayMusicFile(content->GetFile(CMessageSlide::SlotMusic), slide);
    else if (content->HasVideo())
        started = PlayVideoFile(content->GetFile(CMessageSlide::SlotVideo), slide);
    if (!started)
        return false;
    m_state = PlayingSlide;
    mp_playing = slide;
    return true;
}

bool CMultimediaPlayer::PlayMusicItem(ASlide* slide)
{
    if (slide && slide == mp_playing) {
        Stop();
        return false;
    }
    const CMessageSlide* content = slide ? slide->GetSlide() : nullptr;
    if (!content || !content->HasMusic()
        || !PlayMusicFile(content->GetFile(CMessageSlide::SlotMusic), slide))
        return false;
    m_state = PlayingMusic;
    mp_playing = slide;
    return true;
}

bool CMultimediaPlayer::PlayMusicFile(AAttachmentFile* file, ASlide* slide)
{
    if (!m_media || !file)
        return false;
    const QString copy = MakeCopy(file, kMusicPrefix);
    if (copy.isEmpty())
        return false;
    m_media->setWindow(slide->GetMusicItem(), false);
    if (m_media->Open(copy) && m_media->Play()) {
        m_playingPath = copy;
        return true;
    }
    if (mp_context)
        mp_context->RemoveTempFile(copy);
    return false;
}

bool CMultimediaPlayer::PlayVideoFile(AAttachmentFile* file, ASlide* slide)
{
    if (!m_media || !file)
        return false;
    const QString copy = MakeCopy(file, kVideoPrefix);
    if (copy.isEmpty())
        return false;
    CSlideVideoItem* item = slide->GetVideoItem();
    m_media->setWindow(item, true);
    if (!m_media->Open(copy))
        return false;
    m_media->updatePlaybackWindow();
    if (!m_media->Play())
        return false;
    if (item)
        item->SetThumbnailVisible(false);
    m_playingPath = copy;
    return true;
}

void CMultimediaPlayer::EndOperations()
{
    // The thumbnails only report through queued signals, so the old manager's deletion waits
    // for them briefly; a new one takes the next.
    m_operations = std::make_unique<CAsyncManager>();
}

void CMultimediaPlayer::Stop()
{
    if (!mp_playing || !m_media)
        return;
    m_media->Stop();
    m_media->Close();
    m_media->setWindow(nullptr, false);
    ASlide* slide = std::exchange(mp_playing, nullptr);
    if (m_state == PlayingMusic)
        emit MusicItemFinished(slide);
    if (CSlideVideoItem* item = slide->GetVideoItem())
        item->SetThumbnailVisible(true);
    if (mp_context)
        mp_context->RemoveTempFile(m_playingPath);
    m_playingPath.clear();
    m_state = Idle;
}

bool CMultimediaPlayer::RefreshVideoWindow()
{
    if (!m_media)
        return false;
    m_media->updatePlaybackWindow();
    return true;
}

bool CMultimediaPlayer::RequestVideoThumbnail(ASlide* slide)
{
    const CMessageSlide* content = slide ? slide->GetSlide() : nullptr;
    if (!content || !content->HasVideo())
        return false;
    const QString copy = MakeCopy(content->GetFile(CMessageSlide::SlotVideo), kVideoPrefix);
    if (copy.isEmpty())
        return false;
    m_thumbnailPath = copy;
    auto* operation = new CTamlinOperation_Thumbnail(m_operations.get(), 0);
    operation->SetFilePath(copy);
    connect(operation, &CTamlinOperation_Thumbnail::SetVideoThumbnail, slide,
            &ASlide::SetVideoThumbnail, Qt::QueuedConnection);
    connect(operation, &CTamlinOperation_Thumbnail::RemoveFile, this,
            &CMultimediaPlayer::RemoveFile, Qt::QueuedConnection);
    m_operations->addOperation(operation);
    m_operations->scheduleThreads();
    return true;
}

void CMultimediaPlayer::StatusChanged(int a_iStatus)
{
    m_lastStatus = a_iStatus;
    if (a_iStatus == tamlin::IMMCU::STATUS_COMPLETE
        || a_iStatus == tamlin::IMMCU::STATUS_INTERRUPTED)
        Stop();
}

void CMultimediaPlayer::ProgressChanged(int a_iPercentage)
{
    if (a_iPercentage == kFinished && m_state == PlayingMusic)
        Stop();
}

void CMultimediaPlayer::ErrorEvent(int, QString) {}

void CMultimediaPlayer::RemoveFile(QString ar_strPath)
{
    if (mp_context)
        mp_context->RemoveTempFile(ar_strPath);
}
