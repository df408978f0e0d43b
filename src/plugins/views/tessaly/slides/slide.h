#pragma once

#include "tessaly/model/mms/smilregion.h"

#include <QFrame>
#include <QImage>

#include <optional>

class CMessageMMS;
class CMessageSlide;
class CPhoneDevice;
class CSlideImageItem;
class CSlideMusicItem;
class CSlideTextItem;
class CSlideVideoItem;
class QHBoxLayout;
class QLabel;

/// One slide of a multimedia message as a small framed card: a title row with the slide's number
/// and its music note, the image or video, and the text, placed by the message's presentation
/// layout. The editor's and the viewer's slides derive from it.
class ASlide : public QFrame
{
    Q_OBJECT

public:
    /// With `showEmptyText` the text box stays visible on a slide without text.
    ASlide(QWidget* parent, bool showEmptyText);
    ~ASlide() override;

    void SetSlide(CPhoneDevice* phone, CMessageMMS* message, CMessageSlide* slide);
    CMessageSlide* GetSlide() const { return mp_slide; }
    CMessageMMS* GetMessage() const { return mp_message; }
    CPhoneDevice* GetPhone() const { return mp_phone; }

    /// The slide's height at `width`; square without a message.
    static int HeightForWidth(int width, CMessageMMS* message);
    /// Takes the largest place in `area` that keeps the slide's proportion.
    void FitGeometry(const QRect& area);
    void AppendTabOrderWidgets(QList<QWidget*>& list);

    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    void SetFocusHighlight(bool highlight);

    // The media player plays music with the music item and a video inside the video item.
    CSlideMusicItem* GetMusicItem() const { return mp_musicItem; }
    CSlideVideoItem* GetVideoItem() const { return mp_videoItem; }
    CSlideImageItem* GetImageItem() const { return mp_imageItem; }
    CSlideTextItem* GetTextItem() const { return mp_textItem; }

    void SetMusicPlaying(bool playing);
    void SetMusicItemEnabled(bool enabled);

    /// True while Refresh_TextItem writes into the text box.
    bool IsUpdatingText() const { return m_updatingText; }

    QSize minimumSizeHint() const override;

public slots:
    void Refresh_Layout();
    void Refresh_Detail();
    void Refresh_TextItem();
    void Refresh_MediaItem();
    void Refresh_MusicItem();
    void Refresh_Highlight();
    void SetVideoThumbnail(QImage ar_image);
    void OnMusicItemClicked();

signals:
    void MusicItemClicked(ASlide* ap_slide);
    /// The slide has a video without a thumbnail: the owner makes one and calls SetVideoThumbnail.
    void RequestVideoThumbnailRefresh(ASlide* ap_slide);
    /// The video frame moved or changed its size.
    void RequestVideoWindowRefresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static std::optional<float> aspectRatioOf(CMessageMMS* message);
    struct PlacedRegion
    {
        CSmilRegion region;
        QRect rect;
    };
    /// The region that the item of `slot` goes in, its own or else `standardName`, and its place
    /// within `area`; none where neither can be placed.
    std::optional<PlacedRegion> placedRegion(int slot, const QString& standardName,
                                             const QSize& area) const;
    /// The colour that the presentation gives the region; invalid for none.
    static QColor backgroundOf(const std::optional<PlacedRegion>& region);
    void buildTitleRow();
    QFrame* buildMediaFrame(QWidget* item);

    const bool m_showEmptyText;
    bool m_selected = false;
    bool m_focusHighlight = false;
    bool m_updatingText = false;
    /// Painted behind the text box, where its region has a colour.
    QColor m_textBackground;
    QRect m_textBackgroundRect;
    CPhoneDevice* mp_phone = nullptr;
    CMessageMMS* mp_message = nullptr;
    CMessageSlide* mp_slide = nullptr;

    QFrame* mp_titleFrame = nullptr;
    QHBoxLayout* mp_titleLayout = nullptr;
    QLabel* mp_titleLabel = nullptr;
    CSlideMusicItem* mp_musicItem = nullptr;
    QFrame* mp_imageFrame = nullptr;
    CSlideImageItem* mp_imageItem = nullptr;
    QFrame* mp_videoFrame = nullptr;
    CSlideVideoItem* mp_videoItem = nullptr;
    CSlideTextItem* mp_textItem = nullptr;
};
