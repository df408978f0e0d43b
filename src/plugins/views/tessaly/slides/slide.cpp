/*
 * Builds the card's child widgets once and refills them from the slide's attachments. SetSlide
 * stores the model pointers and runs the refreshes, which decide what parts are hidden;
 * Refresh_Layout then reads that visibility, the media size and the drag state and has
 * SlideGeometry compute the rectangles. Layout runs on resize, on show and when a video thumbnail
 * is set; after other content changes on a visible slide it has to be called separately. It also
 * saves the text region's colour and place for paintEvent.
 */
#include "tessaly/slides/slide.h"

#include "corbane/services/texts.h"
#include "styleapi/corvix.h"
#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile_image.h"
#include "tessaly/model/mms/attachmentfile_music.h"
#include "tessaly/model/mms/attachmentfile_text.h"
#include "tessaly/model/mms/attachmentfile_video.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/mms/smilregion.h"
#include "tessaly/slides/slidegeometry.h"
#include "tessaly/slides/slideimageitem.h"
#include "tessaly/slides/slidemusicitem.h"
#include "tessaly/slides/slidetextitem.h"
#include "tessaly/slides/slidevideoitem.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>

namespace {

constexpr int kTitleSpacing = 2;
constexpr int kMusicSpacerWidth = 15;
/// Where a media frame waits while its item is dragged away.
constexpr QPoint kOutOfSight(-10000, -10000);

void setThemeRole(QWidget* widget, const char* role)
{
    widget->setProperty(corvix::kThemeRole, QString::fromLatin1(role));
}

} // namespace

ASlide::ASlide(QWidget* parent, bool showEmptyText)
    : QFrame(parent)
    , m_showEmptyText(showEmptyText)
{
    setThemeRole(this, "messageEditor.frame.slide");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    buildTitleRow();
    mp_imageItem = new CSlideImageItem;
    mp_imageFrame = buildMediaFrame(mp_imageItem);
    mp_videoItem = new CSlideVideoItem;
    mp_videoFrame = buildMediaFrame(mp_videoItem);

    mp_textItem = new CSlideTextItem(this);
    mp_textItem->setAcceptRichText(false);
    // Tab moves on to the next widget instead of entering a tab character.
    mp_textItem->setTabChangesFocus(true);
    mp_textItem->setFocusPolicy(Qt::ClickFocus);

    // buildTitleRow has created the music item by now; connecting earlier would pass a null
    // sender.
    connect(mp_musicItem, &CSlideMusicItem::Clicked, this, &ASlide::OnMusicItemClicked);
}

ASlide::~ASlide() = default;

void ASlide::buildTitleRow()
{
    mp_titleFrame = new QFrame(this);
    mp_titleFrame->setFrameShape(QFrame::StyledPanel);
    setThemeRole(mp_titleFrame, "messageEditor.frame.slide.title");
    mp_titleLayout = new QHBoxLayout(mp_titleFrame);
    mp_titleLayout->setContentsMargins(0, 0, 0, 0);
    mp_titleLayout->setSpacing(kTitleSpacing);

    mp_titleLabel = new QLabel(mp_titleFrame);
    mp_titleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mp_titleLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    setThemeRole(mp_titleLabel, "messageEditor.label.slide");
    mp_musicItem = new CSlideMusicItem(mp_titleFrame);
    // The title stands in the same place on every slide, with music or without.
    QSizePolicy notePolicy = mp_musicItem->sizePolicy();
    notePolicy.setRetainSizeWhenHidden(true);
    mp_musicItem->setSizePolicy(notePolicy);

    mp_titleLayout->addWidget(mp_titleLabel);
    mp_titleLayout->addWidget(mp_musicItem);
    mp_titleLayout->addSpacerItem(
        new QSpacerItem(kMusicSpacerWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

QFrame* ASlide::buildMediaFrame(QWidget* item)
{
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    setThemeRole(frame, "messageEditor.frame.media");
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The item comes without a parent. Adding it to the frame's layout makes the frame its parent,
    // so it is deleted together with the slide.
    layout->addWidget(item);
    // An explicit hide keeps the frame hidden when the slide itself is shown; Refresh_MediaItem
    // shows it once there is media.
    frame->hide();
    return frame;
}

void ASlide::SetSlide(CPhoneDevice* phone, CMessageMMS* message, CMessageSlide* slide)
{
    // Stored before the refreshes, which read them. Null is allowed: without a slide the text,
    // media and music parts hide and the title is cleared.
    mp_phone = phone;
    mp_message = message;
    mp_slide = slide;
    Refresh_TextItem();
    Refresh_MediaItem();
    Refresh_MusicItem();
    Refresh_Detail();
}

std::optional<float> ASlide::aspectRatioOf(CMessageMMS* message)
{
    // No ratio makes HeightForWidth return a square and Fit take the whole area.
    if (!message)
        return std::nullopt;
    return message->GetAspectRatio();
}

int ASlide::HeightForWidth(int width, CMessageMMS* message)
{
    return SlideGeometry::HeightForWidth(width, aspectRatioOf(message));
}

void ASlide::FitGeometry(const QRect& area)
{
    setGeometry(SlideGeometry::Fit(area, aspectRatioOf(mp_message)));
}

QSize ASlide::minimumSizeHint() const
{
    // A title frame minimum of 200 gives 2 * 4 + 200 = 208, which beats 150; a minimum of 0 gives
    // 8, so 150 applies.
    const int width = std::max(2 * SlideGeometry::kTitleMargin + mp_titleFrame->minimumWidth(),
                               SlideGeometry::kMinimumWidth);
    return {width, HeightForWidth(width, mp_message)};
}

void ASlide::AppendTabOrderWidgets(QList<QWidget*>& list)
{
    list.append(mp_textItem);
}

void ASlide::SetSelected(bool selected)
{
    m_selected = selected;
    // A selected slide and its text box accept focus by Tab and by click, an unselected one by
    // click alone, so Tab passes over the unselected slides.
    const Qt::FocusPolicy policy = selected ? Qt::StrongFocus : Qt::ClickFocus;
    setFocusPolicy(policy);
    mp_textItem->setFocusPolicy(policy);
    update();
}

void ASlide::SetFocusHighlight(bool highlight)
{
    m_focusHighlight = highlight;
    update();
}

void ASlide::SetMusicPlaying(bool playing)
{
    mp_musicItem->SetPlaying(playing);
}

void ASlide::SetMusicItemEnabled(bool enabled)
{
    mp_musicItem->setEnabled(enabled);
}

std::optional<ASlide::PlacedRegion> ASlide::placedRegion(int slot, const QString& standardName,
                                                         const QSize& area) const
{
    // The region that the presentation places the item in, else the standard one of its kind.
    const CAttachment* item = mp_slide ? mp_slide->GetItem(slot) : nullptr;
    // An item that names the region "Top" is tried there first. If that region is empty or has no
    // rectangle in the area, the standard name is tried next.
    for (const QString& name : {item ? item->GetRegion() : QString(), standardName}) {
        if (name.isEmpty())
            continue;
        // Needs a message; Refresh_Layout returns early without one. GetRect writes the place into
        // placed.rect.
        PlacedRegion placed{mp_message->FindRegion(name), {}};
        if (!placed.region.IsEmpty() && placed.region.GetRect(area, placed.rect))
            return placed;
    }
    return std::nullopt;
}

QColor ASlide::backgroundOf(const std::optional<PlacedRegion>& region)
{
    // A colour string that Qt cannot parse also gives an invalid colour, and paintEvent then
    // leaves out the fill.
    return region ? QColor::fromString(region->region.backgroundColor) : QColor();
}

void ASlide::Refresh_Layout()
{
    if (!mp_message)
        return;

    // isHidden tells the frame's own state, where isVisible would be false while the slide is off
    // screen. An item being dragged counts as absent, so the text spreads over the whole content
    // area meanwhile.
    const bool imageShown = !mp_imageFrame->isHidden() && !mp_imageItem->IsDragging();
    const bool videoShown = !mp_videoFrame->isHidden() && !mp_videoItem->IsDragging();

    SlideGeometry::Content content;
    content.slideSize = size();
    content.mediaShown = imageShown || videoShown;
    content.textShown = !mp_textItem->isHidden();
    if (videoShown) {
        content.mediaFrameWidth = mp_videoFrame->frameWidth();
        content.mediaSize = mp_videoItem->GetThumbnailSize();
    } else if (imageShown) {
        content.mediaFrameWidth = mp_imageFrame->frameWidth();
        content.mediaSize = mp_imageItem->GetImageSize();
    }
    // Only the size is passed on: regions are computed from (0, 0), and Place adds the content
    // area's origin. A slide of 330 × 250 gives an area of 300 × 202.
    const QSize area = SlideGeometry::ContentArea(size()).size();
    // A video follows the region that its own slot names, but falls back to the standard "Image"
    // region just as a picture does.
    const int visualSlot = videoShown ? CMessageSlide::SlotVideo : CMessageSlide::SlotImage;
    const auto imageRegion = placedRegion(visualSlot, QStringLiteral("Image"), area);
    const auto textRegion = placedRegion(CMessageSlide::SlotText, QStringLiteral("Text"), area);
    if (imageRegion) {
        content.imageRegion = imageRegion->rect;
        // Only "fill" may distort the media; with another value it keeps its proportion.
        content.imageRegionFills = imageRegion->region.fit == QLatin1String("fill");
    }
    if (textRegion)
        content.textRegion = textRegion->rect;

    const SlideGeometry::Placement placement = SlideGeometry::Place(content);
    mp_titleFrame->setGeometry(placement.title);
    // While dragged, the frame is moved away and not hidden, so isHidden still tells that the
    // slide has this media and the first layout after the drag puts it back.
    if (imageShown)
        mp_imageFrame->setGeometry(placement.media);
    else if (mp_imageItem->IsDragging())
        mp_imageFrame->move(kOutOfSight);
    if (videoShown) {
        mp_videoFrame->setGeometry(placement.media);
        // Emitted after setGeometry, so that a listener reads the new place.
        emit RequestVideoWindowRefresh();
    } else if (mp_videoItem->IsDragging()) {
        mp_videoFrame->move(kOutOfSight);
    }
    if (content.textShown)
        mp_textItem->setGeometry(placement.text);
    // The text box is transparent: the slide paints its region's colour behind it.
    m_textBackground = content.textShown ? backgroundOf(textRegion) : QColor();
    m_textBackgroundRect = placement.text;
    // The slide repaints itself because a changed region colour need not move or resize a child
    // widget.
    update();
}

void ASlide::Refresh_Detail()
{
    if (!mp_message || !mp_slide) {
        mp_titleLabel->clear();
        return;
    }
    // Titles count from 1: index 0 reads "Slide 1".
    const int number = mp_message->IndexOfSlide(mp_slide) + 1;
    mp_titleLabel->setText(QCoreApplication::translate("Header text", "Slide")
                           + QStringLiteral(" %1").arg(number));
}

void ASlide::Refresh_TextItem()
{
    if (!mp_slide || (!mp_slide->HasText() && !m_showEmptyText)) {
        mp_textItem->hide();
        return;
    }

    // setPlainText raises the same change signal as typing does; the flag lets a handler tell the
    // two apart through IsUpdatingText.
    m_updatingText = true;
    mp_textItem->show();
    if (CAttachmentFile_Text* text = mp_slide->GetTextFile()) {
        // Must come before setPlainText, because it empties the box and would otherwise wipe the
        // new text.
        mp_textItem->ClearPlaceholder();
        mp_textItem->setPlainText(text->GetText());
        mp_textItem->setToolTip(corbane::plainToolTip(text->GetFilePath()));
    } else if (!mp_textItem->IsPlaceholderShown()) {
        // Removes the text of the slide shown before. This is skipped while the placeholder is
        // still up, so its hint stays.
        mp_textItem->setPlainText(QString());
        mp_textItem->setToolTip(QString());
    }
    m_updatingText = false;
}

void ASlide::Refresh_MediaItem()
{
    CAttachmentFile_Image* image = mp_slide ? mp_slide->GetImage() : nullptr;
    CAttachmentFile_Video* video = mp_slide ? mp_slide->GetVideo() : nullptr;
    // The image wins when a slide has both. Each branch hides the frame it does not use, so at
    // most one is shown.
    if (image) {
        mp_videoFrame->hide();
        mp_imageFrame->show();
        mp_imageItem->SetImage(image);
        mp_imageItem->setToolTip(corbane::plainToolTip(image->GetFilePath()));
    } else if (video) {
        mp_imageFrame->hide();
        mp_videoFrame->show();
        mp_videoItem->setToolTip(corbane::plainToolTip(video->GetFilePath()));
        // An existing thumbnail goes through SetVideoThumbnail as well, so both ways end in a new
        // layout; without one that layout waits until the owner delivers the picture.
        const QImage thumbnail = video->GetThumbnail();
        if (thumbnail.isNull())
            emit RequestVideoThumbnailRefresh(this);
        else
            SetVideoThumbnail(thumbnail);
    } else {
        mp_imageFrame->hide();
        mp_videoFrame->hide();
    }
}

void ASlide::Refresh_MusicItem()
{
    CAttachmentFile_Music* music = mp_slide ? mp_slide->GetMusic() : nullptr;
    mp_musicItem->setVisible(music != nullptr);
    if (music)
        mp_musicItem->setToolTip(corbane::plainToolTip(music->GetFilePath()));
}

void ASlide::Refresh_Highlight()
{
    update();
}

void ASlide::SetVideoThumbnail(QImage ar_image)
{
    // The item gets the picture to show, the attachment gets it so that the next Refresh_MediaItem
    // finds it and sends no new request. The slide may have no video by the time the picture
    // arrives; then only the item takes it.
    mp_videoItem->SetThumbnail(ar_image);
    if (CAttachmentFile_Video* video = mp_slide ? mp_slide->GetVideo() : nullptr)
        video->SetThumbnail(ar_image);
    // The frame is fitted to the thumbnail's size, so a new picture can change its place.
    Refresh_Layout();
}

void ASlide::OnMusicItemClicked()
{
    // Passes the slide along, so that an owner of several slides knows which one was clicked.
    emit MusicItemClicked(this);
}

void ASlide::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    // initFrom has set the widget's real state. The flags are only added to it, so the slide can
    // look focused while another widget holds the focus.
    if (m_focusHighlight)
        option.state |= QStyle::State_HasFocus;
    if (m_selected)
        option.state |= QStyle::State_Selected;
    QPainter painter(this);
    style()->drawPrimitive(corvix::PE_SlideBackground, &option, &painter, this);
    // Painted after the background primitive, which could otherwise cover it.
    if (m_textBackground.isValid())
        painter.fillRect(m_textBackgroundRect, m_textBackground);
}

void ASlide::resizeEvent(QResizeEvent* event)
{
    Refresh_Layout();
    event->accept();
}

void ASlide::showEvent(QShowEvent* event)
{
    // Content set while the slide was hidden gets its place here, even when no resize follows.
    Refresh_Layout();
    event->accept();
}
