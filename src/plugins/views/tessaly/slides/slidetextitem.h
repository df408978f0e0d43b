#pragma once

#include "tessaly/plugin/messagestextedit.h"

/// The text box of a slide. An empty box in the editor shows the grey "Type text here" until the
/// user starts typing.
class CSlideTextItem : public CMessagesTextEdit
{
    Q_OBJECT

public:
    explicit CSlideTextItem(QWidget* parent = nullptr);

    /// Empties the box and turns the text black; only while the placeholder is shown.
    void ClearPlaceholder();
    bool IsPlaceholderShown() const { return m_placeholderShown; }

signals:
    void GotFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void setTextColor(const QColor& color);

    bool m_placeholderShown = true;
};
