#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class QAction;
class QShortcut;
class QWidget;

/// Everything through which the user gives one command: actions, buttons, widgets that come and go
/// with the command, and shortcuts, each registered under a name. Whichever of them is used, the
/// container raises `Activated`.
///
/// The container owns none of them and does not watch for their destruction: they must live as
/// long as it is used. Registering does not apply the current visible or enabled state.
class CActionContainer : public QObject
{
    Q_OBJECT

public:
    /// The name under which a command's first object of each kind is registered.
    static inline const QString kPrimary = QStringLiteral("Primary");
    /// The target of `SetToolTip` that stands for every action and button.
    static inline const QString kAll = QStringLiteral("All");

    explicit CActionContainer(QObject* parent);

    /// Stores a tool-tip variant; nothing is shown until `SetToolTip` applies it.
    void AddToolTip(const QString& text, const QString& name);
    /// A null object only disconnects the one registered under the name, which stays registered.
    void SetAction(QAction* action, const QString& name);
    void SetButton(QWidget* button, const QString& name);
    void SetShortcut(QShortcut* shortcut, const QString& name);
    /// A widget that is only shown and hidden with the command. Null is ignored.
    void SetWidget(QWidget* widget, const QString& name);

    QAction* GetAction(const QString& name) const { return m_actions.value(name); }
    QWidget* GetButton(const QString& name) const { return m_buttons.value(name); }
    QWidget* GetWidget(const QString& name) const { return m_widgets.value(name); }
    QShortcut* GetShortcut(const QString& name) const { return m_shortcuts.value(name); }

    /// Gives the action and the button named `target`, or with `kAll` every action and button, the
    /// tool tip stored under `name`. Nothing when no text is stored under it.
    void SetToolTip(const QString& name, const QString& target);
    /// Stores `text` as the tool tip of `kPrimary` and gives it to every action and button.
    void SetPrimaryToolTip(const QString& text);

    bool IsEnabled() const { return m_enabled; }

public slots:
    /// Actions, buttons and passive widgets; shortcuts are left alone.
    void SetVisible(bool a_bVisible);
    /// Actions, buttons and shortcuts; passive widgets are left alone.
    void SetEnabled(bool a_bEnabled);
    /// Emits `Activated` only while the command is both visible and enabled.
    void Trigger();

signals:
    void Activated();

private:
    bool m_visible = true;
    bool m_enabled = true;
    QMap<QString, QString> m_toolTips;
    QMap<QString, QAction*> m_actions;
    QMap<QString, QWidget*> m_buttons;
    QMap<QString, QWidget*> m_widgets;
    QMap<QString, QShortcut*> m_shortcuts;
};
