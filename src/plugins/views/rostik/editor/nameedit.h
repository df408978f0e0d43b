#pragma once

#include <QLineEdit>

/// The line edit of a first or last name. Until the user enters something it shows, in grey, the
/// hint that its owner set with `setText`; `enteredText` is empty for as long.
class CNameEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CNameEdit(QWidget* parent = nullptr);

    /// Leaves the hint state for good.
    void clearHint();
    QString enteredText() const;
    void setEnteredText(const QString& text);

public slots:
    void paste();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void setTextColour(const QColor& colour);

    bool m_hintShown = true;
};
