#pragma once

#include <QComboBox>
#include <QTimer>

class QLineEdit;

namespace harvane {

/// The drop-down list of connected phones on the phone pane. Holding the left button on it for two
/// seconds opens an editor over its text to rename the selected phone. Item texts that do not fit
/// end in "..."; the full name is the item's tool-tip data and, for the current phone, the box's
/// tool tip. Both tool tips show the name as it is, markup and all.
class QellPhoneComboBox : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int kLongPressMs = 2000;
    static constexpr int kEnablePollMs = 500;
    static constexpr int kMaximumNameLength = 50;

    explicit QellPhoneComboBox(QWidget* parent = nullptr);
    ~QellPhoneComboBox() override;

    QLineEdit* nameEditor() const { return m_nameEditor; }

    /// The display text of `text` in `width` pixels of `metrics`: cut by three characters at a
    /// time until it fits, then followed by "...".
    static QString elidedName(const QString& text, const QFontMetrics& metrics, int width);

signals:
    void itemChanged(int index, QString strOldName, QString strNewName);

public slots:
    void timeout();
    void editingFinished();
    void editCurrentItem();
    void setItemText(int index, QString text);
    void doEnable();
    void startDisable();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The box's text field, less its current entry's icon.
    QRect nameEditorGeometry() const;
    void closeEditor();
    void showNameTip(const QPoint& globalPosition, const QString& name);

    bool m_pressPending = false;
    QLineEdit* m_nameEditor = nullptr;
    QTimer m_longPressTimer;
    QTimer* m_enableTimer = nullptr;
    bool m_enabledBeforeDisabling = false;
    /// The current item's text while the editor lies over it.
    QString m_textUnderEditor;
};

} // namespace harvane
