#pragma once

#include "tessaly/slides/slide.h"

class ADraggableSlideItem;

/// A slide of the message being written: its text can be typed, its media dragged to another
/// slide. Typing stops at 9999 characters and, by the creation mode, at the size limit of the
/// message.
class CMEE_Slide : public ASlide
{
    Q_OBJECT

public:
    static constexpr int kMaximumTextLength = 9999;

    CMEE_Slide(int creationMode, QWidget* parent);

    /// A picture of the slide's area for a kind: 0 image, 1 music, 2 video; empty for others.
    QPixmap GetItemPixmap(int kind) const;

signals:
    void Refresh_MessageDetail();
    void SlideSelected(CMEE_Slide* ap_slide, bool a_bGetFocus);
    void BeginDraggingAttachment(CMEE_Slide* ap_slide, ADraggableSlideItem* ap_item);
    void DraggingAttachment();
    void EndDraggingAttachment();

public slots:
    void TextContentChanged();
    void ChildWidgetGotFocus();
    void BeginDragging(ADraggableSlideItem* ap_item);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    /// The text cut back to what the creation mode lets the message hold.
    QString keepWithinSize(const QString& text);
    void putBackText(const QString& text);
    void inform(const QString& text);

    int m_creationMode;
    bool m_sizeWarningAccepted = false;
    bool m_puttingBack = false;
};
