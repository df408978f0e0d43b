#pragma once

#include <QLabel>

class QTimer;

namespace harvane {

/// A rich-text label that scrolls its text upward, one pixel every 150 ms, while the text has more
/// lines than fit; it rests at y = 10 otherwise. Lines are counted by the "<br/>" breaks that the
/// status pane's formatting puts in.
class VScrollLabel : public QLabel
{
    Q_OBJECT

public:
    explicit VScrollLabel(QWidget* parent);

    /// The number of "<br/>" in the text, plus one.
    int lineCount() const;
    /// How many lines the label shows without scrolling: 4 in Chinese, Arabic, Thai and Hebrew
    /// user interfaces, 5 otherwise.
    static int visibleLines();

public slots:
    /// Shows `str` when it differs from the current text, and decides whether to scroll.
    void setText(const QString& str);
    /// One step of the scrolling.
    void timerTimeout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void scrollOrRest();

    QTimer* m_scrollTimer = nullptr;
    int m_lineCount = 0;
};

} // namespace harvane
