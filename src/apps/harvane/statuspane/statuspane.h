#pragma once

#include <QWidget>

class QTimer;

namespace harvane {

class VScrollLabel;

namespace Ui {

/// The status pane's form: one scrolling label.
class QellStatusPaneClass
{
public:
    void setupUi(QWidget* pane);

    VScrollLabel* statusText = nullptr;
};

} // namespace Ui

/// The strip of the main window that shows status texts: the welcome text, notices about phones,
/// update notices with links, and short-lived hints that give way to the standing text after ten
/// seconds. The pane breaks its texts into lines itself, measuring each word with the label's
/// font, so that the label can count and scroll them.
class QellStatusPane : public QWidget, public Ui::QellStatusPaneClass
{
    Q_OBJECT

public:
    explicit QellStatusPane(QWidget* parent = nullptr);

    /// The standing text, with the notice text below it. A `rich` text, or one that holds the
    /// rich-text frame, is shown as rich text.
    void setStatusText(const QString& text, bool rich);
    void setWelcomeText(const QString& first, const QString& second);
    void setUnsupportedText(const QString& text);
    /// Shows `text` for ten seconds, then the standing text again.
    void showTemporaryText(const QString& text);

    void setNoticeText(const QString& text) { m_noticeText = text; }
    QString noticeText() const { return m_noticeText; }
    /// The standing text last put on the label.
    QString displayText() const { return m_displayText; }
    /// The standing text as it was given, without the notice text below it.
    QString permanentText() const { return m_permanentText; }
    QTimer* temporaryTimer() const { return m_temporaryTimer; }

    /// `text` broken into lines that fit the pane's width.
    QString formatText(const QString& text);

    /// The rich-text frame that the pane puts around its texts.
    static QString frameHead();
    static QString frameTail();
    /// Whether the launcher's language is written right to left; set by each new pane.
    static bool isRightToLeft();

signals:
    void linkClicked(QString link);

public slots:
    void linkActivated(const QString& link);
    void linkHovered(const QString& link);
    /// Ends a temporary text.
    void doTempo();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTimer* m_temporaryTimer = nullptr;
    QString m_displayText;
    QString m_permanentText;
    QString m_noticeText;
};

} // namespace harvane
