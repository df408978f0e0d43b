#pragma once

#include "corbane/frame/commondialogframe.h"
#include "platform/export.h"

#include <QDialog>
#include <QMap>

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

/// The themed, modal message box: an icon, a plain text, an optional check box and buttons.
class KAVREL_EXPORT CCommonMessageBox : public QDialog
{
    Q_OBJECT

public:
    enum Icon : int { NoIcon = 0, Question = 1, Warning = 2, Critical = 3, Information = 4 };

    enum StandardButton : int {
        NoButton = 0x00000000,
        Ok = 0x00000400,
        Save = 0x00000800,
        SaveAll = 0x00001000,
        Open = 0x00002000,
        Yes = 0x00004000,
        YesToAll = 0x00008000,
        No = 0x00010000,
        NoToAll = 0x00020000,
        Abort = 0x00040000,
        Retry = 0x00080000,
        Ignore = 0x00100000,
        Close = 0x00200000,
        Cancel = 0x00400000,
        Discard = 0x00800000,
        Help = 0x01000000, ///< Leaves the box open; connect to `button(Help)`.
        Apply = 0x02000000,
        Reset = 0x04000000,
        RestoreDefaults = 0x08000000,
        CheckBox = 0x10000000,        ///< Asks for the check box.
        CheckBoxChecked = 0x20000000, ///< Checks it at first; in a result, says that it is checked.
    };
    Q_DECLARE_FLAGS(StandardButtons, StandardButton)

    explicit CCommonMessageBox(QWidget* parent = nullptr);
    CCommonMessageBox(Icon icon, const QString& title, const QString& text,
                      StandardButtons buttons = NoButton, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::Dialog);
    /// A null check-box text stands for "Do not remind me again.".
    CCommonMessageBox(Icon icon, const QString& title, const QString& text,
                      const QString& checkBoxText, StandardButtons buttons,
                      QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Dialog);

    // Each of these runs a box and returns the result of `exec`.
    static StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                   StandardButtons buttons = Ok,
                                   StandardButton defaultButton = NoButton,
                                   const QString& checkBoxText = {});
    static StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                  StandardButtons buttons = Ok,
                                  StandardButton defaultButton = NoButton,
                                  const QString& checkBoxText = {});
    static StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                   StandardButtons buttons = Ok,
                                   StandardButton defaultButton = NoButton,
                                   const QString& checkBoxText = {});
    static StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                      StandardButtons buttons = Ok,
                                      StandardButton defaultButton = NoButton,
                                      const QString& checkBoxText = {});

    /// The button that was pressed, plus `CheckBoxChecked` when that applies. Escape and closing
    /// count as the first of Cancel, Close and No that the box has, else as `NoButton`.
    int exec() override;

    void setText(const QString& text);
    void setCheckBoxText(const QString& text);
    void setDefault(StandardButton which);
    /// False when the box has no such push button.
    bool setButtonToolTip(const QString& text, StandardButton which);
    void centerBox(const QPoint& point);

    /// The push button, or for `CheckBox` the check box; null when the box has none.
    QAbstractButton* button(StandardButton which) const;
    /// The push buttons in the order of their values, then the check box.
    QList<QAbstractButton*> buttons() const;
    StandardButton standardButton(QAbstractButton* button) const;
    StandardButtons standardButtons() const;

private:
    QWidget* createTop(const QString& text, Icon icon);
    QFrame* createCheckBox(const QString& text);
    QFrame* createButtons();
    void addSingleButton(StandardButton which, QBoxLayout* layout);
    /// The translated text of a standard button; empty for any other value.
    static QString defaultToolTip(StandardButton which);
    StandardButton escapeButton() const;
    QPoint locateBox() const;

    CCommonDialogFrame m_frame;
    StandardButtons m_requestedButtons;
    QMap<StandardButton, QPushButton*> m_buttons;
    QWidget* m_topArea = nullptr;
    QLabel* m_textLabel = nullptr;
    QFrame* m_checkBoxArea = nullptr;
    QLabel* m_checkLabel = nullptr;
    QCheckBox* m_checkBox = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CCommonMessageBox::StandardButtons)
