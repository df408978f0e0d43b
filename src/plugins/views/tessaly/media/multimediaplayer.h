#pragma once

#include <QObject>
#include <QString>

#include <memory>

class AAttachmentFile;
class ASlide;
class CAsyncManager;
class CContext;
class CMMediaBase;
class QWidget;

/// Plays the music or video of one slide at a time from a temporary copy, and makes video
/// thumbnails for the slide views.
class CMultimediaPlayer : public QObject
{
    Q_OBJECT

public:
    enum State { Idle = 0, PlayingSlide = 1, PlayingMusic = 2 };

    CMultimediaPlayer(CContext* context, QObject* parent);
    ~CMultimediaPlayer() override;

    /// Must come first: without it nothing plays.
    void Initialize();
    bool PlaySlide(ASlide* slide);
    /// Starts the slide's music, or stops it when it is the one that plays.
    bool PlayMusicItem(ASlide* slide);
    void Stop();
    /// Cancels the thumbnails being made and waits for them briefly, serving no events.
    void EndOperations();
    bool RefreshVideoWindow();
    bool RequestVideoThumbnail(ASlide* slide);
    int GetState() const { return m_state; }

signals:
    void MusicItemFinished(ASlide* ap_slide);

public slots:
    void ProgressChanged(int a_iPercentage);
    void StatusChanged(int a_iStatus);
    void ErrorEvent(int a_iCode, QString a_strDescription);
    void RemoveFile(QString ar_strPath);

private:
    bool PlayMusicFile(AAttachmentFile* file, ASlide* slide);
    bool PlayVideoFile(AAttachmentFile* file, ASlide* slide);
    /// A unique copy of the file in the temporary folder; empty when it cannot be written.
    QString MakeCopy(const AAttachmentFile* file, const QString& prefix) const;

    std::unique_ptr<CMMediaBase> m_media;
    std::unique_ptr<CAsyncManager> m_operations;
    int m_state = Idle;
    ASlide* mp_playing = nullptr;
    QString m_playingPath;
    CContext* mp_context = nullptr;
    int m_lastStatus = -1;
    QString m_thumbnailPath;
};
