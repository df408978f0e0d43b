/*
 * Lets the user edit a slide and keeps its typed text within the limits of a message. A change of
 * the text runs through TextContentChanged, which cuts it to the slide's length, has
 * keepWithinSize check the size of the message, stores the result and then reports the change.
 * When text is cut, putBackText writes it to the editor under m_puttingBack, so that this write
 * does not start the same path again. The focus of a child and the start of a drag are passed on
 * together with the slide.
 */
#include "tessaly/editor/slides/slide.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "tessaly/editor/content/itemplacement.h"
#include "tessaly/editor/editormode.h"
#include "tessaly/editor/editortexts.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/utils/texts.h"
#include "tessaly/model/utils/utils.h"
#include "tessaly/slides/slideimageitem.h"
#include "tessaly/slides/slidemusicitem.h"
#include "tessaly/slides/slidetextitem.h"
#include "tessaly/slides/slidevideoitem.h"

#include <QFocusEvent>
#include <QSignalBlocker>

namespace {

constexpr qint64 kMaximumMessageSize = 307200;

/// The text without as many characters at its end as hold `octets` octets in UTF-8, or more when
/// a character does not end there; a character is never split.
QString withoutLastOctets(const QString& text, qint64 octets)
{
    qsizetype end = text.size();
    qint64 removed = 0;
    while (end > 0 && removed < octets) {
        qsizetype start = end - 1;
        // Half a surrogate pair has no UTF-8 form of its own, so both halves go together. With 1
        // octet to remove, 'aé' loses the two octets of its last character and 'a' is left.
        if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
            --start;
        removed += text.mid(start, end - start).toUtf8().size();
        end = start;
    }
    return text.left(end);
}

} // namespace

CMEE_Slide::CMEE_Slide(int creationMode, QWidget* parent)
    : ASlide(parent, true)
    , m_creationMode(creationMode)
{
    CSlideTextItem* text = GetTextItem();
    text->setReadOnly(false);
    connect(text, &QTextEdit::textChanged, this, &CMEE_Slide::TextContentChanged);
    connect(text, &CSlideTextItem::GotFocus, this, &CMEE_Slide::ChildWidgetGotFocus);
    connect(GetMusicItem(), &CSlideMusicItem::GotFocus, this, &CMEE_Slide::ChildWidgetGotFocus);

    // The item classes declare their own signals, so the class is taken from the pointer's type.
    const auto follow = [this](auto* item) {
        using Item = std::remove_pointer_t<decltype(item)>;
        connect(item, &Item::BeginDragging, this, &CMEE_Slide::BeginDragging);
        connect(item, &Item::Dragging, this, &CMEE_Slide::DraggingAttachment);
        connect(item, &Item::EndDragging, this, &CMEE_Slide::EndDraggingAttachment);
    };
    follow(GetImageItem());
    follow(GetMusicItem());
    follow(GetVideoItem());
}

QPixmap CMEE_Slide::GetItemPixmap(int kind) const
{
    switch (kind) {
    case 0:
        return GetImageItem()->grab();
    case 1:
        return GetMusicItem()->grab();
    case 2:
        return GetVideoItem()->grab();
    default:
        return {};
    }
}

void CMEE_Slide::BeginDragging(ADraggableSlideItem* ap_item)
{
    emit BeginDraggingAttachment(this, ap_item);
}

void CMEE_Slide::inform(const QString& text)
{
    CCommonMessageBox::information(this, editortexts::boxTitle(), text, CCommonMessageBox::Ok);
}

void CMEE_Slide::putBackText(const QString& text)
{
    // setPlainText emits textChanged at once, and TextContentChanged returns while the flag is
    // set. It also puts the cursor at the start, hence the move to the end, where the user goes on
    // typing.
    m_puttingBack = true;
    GetTextItem()->setPlainText(text);
    GetTextItem()->moveCursor(QTextCursor::End);
    m_puttingBack = false;
}

QString CMEE_Slide::keepWithinSize(const QString& text)
{
    if (m_creationMode == EMMSCreationModeFree)
        return text;
    // The text counts as it is sent: its UTF-8 octets, and for a slide without text yet a text
    // file and its place in the presentation.
    const qint64 excess =
        itemplacement::sizeAfterTyping(*GetMessage(), *GetSlide(), text) - kMaximumMessageSize;
    // A message of exactly 307200 octets gives 0 and still fits. Coming back within the limit also
    // withdraws the consent, so the question is asked again the next time it is passed.
    if (excess < 1) {
        m_sizeWarningAccepted = false;
        return text;
    }

    const QString limit = CUtils::GetSizeText(kMaximumMessageSize);
    if (m_creationMode == EMMSCreationModeRestricted) {
        const QString cut = withoutLastOctets(text, excess);
        // The text is cut before the box opens, so nothing too long stands in the editor while the
        // box waits.
        putBackText(cut);
        inform(tessaly::errorText(
                   "The maximum size of an MMS message (%1) was exceeded. No more text can be "
                   "typed.")
                   .arg(limit));
        return cut;
    }
    // Without this the question would come again with each typed character.
    if (m_sizeWarningAccepted)
        return text;
    const int answer = CCommonMessageBox::question(
        this, editortexts::boxTitle(),
        tessaly::errorText("The maximum size of an MMS message (%1) was exceeded. Some "
                           "phone models may not be able to show the message. Are you sure "
                           "you want to type more text?")
            .arg(limit),
        CCommonMessageBox::Yes | CCommonMessageBox::No, CCommonMessageBox::Yes);
    if (answer == CCommonMessageBox::Yes) {
        m_sizeWarningAccepted = true;
        return text;
    }
    const QString cut = withoutLastOctets(text, excess);
    putBackText(cut);
    return cut;
}

void CMEE_Slide::TextContentChanged()
{
    if (m_puttingBack || IsUpdatingText() || !GetPhone() || !GetMessage() || !GetSlide())
        return;
    CSlideTextItem* item = GetTextItem();
    // The placeholder is not typed text and must not be stored in the slide.
    if (item->IsPlaceholderShown())
        return;

    QString text = item->toPlainText();
    if (text.size() > kMaximumTextLength) {
        text = text.left(kMaximumTextLength);
        putBackText(text);
        inform(tessaly::errorText("One slide can contain up to %1 characters. No more text "
                                  "can be typed to this slide.")
                   .arg(kMaximumTextLength));
    }
    // The result may be shorter, and the editor shows it by now, so the message has to get this
    // text for the two to agree.
    text = keepWithinSize(text);

    GetMessage()->SetSlideText(GetSlide(), text);
    Refresh_Detail();
    emit Refresh_MessageDetail();
}

void CMEE_Slide::ChildWidgetGotFocus()
{
    // Removing the placeholder can change the editor's text; the flag keeps that from being stored
    // as typing.
    m_puttingBack = true;
    GetTextItem()->ClearPlaceholder();
    m_puttingBack = false;
    emit SlideSelected(this, false);
}

void CMEE_Slide::focusInEvent(QFocusEvent* event)
{
    // True tells that the slide itself has the focus; ChildWidgetGotFocus sends false for one of
    // its items.
    emit SlideSelected(this, true);
    SetFocusHighlight(true);
    event->accept();
}

void CMEE_Slide::focusOutEvent(QFocusEvent* event)
{
    SetFocusHighlight(false);
    event->accept();
}
