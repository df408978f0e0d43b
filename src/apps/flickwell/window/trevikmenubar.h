#pragma once

#include <QMenuBar>

namespace flickwell {

/// The program's menus, in the main window's title area. The window connects the actions.
class CTrevikMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    explicit CTrevikMenuBar(QWidget* parent);

    /// By object name. A menu's name gives the action that opens it. Null for an unknown name.
    QAction* action(const QString& name) const { return m_actions.value(name); }

    using Names = std::initializer_list<const char*>;
    void setActionsEnabled(Names names, bool enabled);
    void setActionsVisible(Names names, bool visible);
    /// Sets both.
    void showActions(Names names, bool shown);
    void disableSelectionActions();

signals:
    /// A mouse event beside the menus' titles, which is for moving the window.
    void titleMouseEvent(QMouseEvent* event);

protected:
    bool event(QEvent* event) override;

private:
    QMenu* createMenu(QWidget* parent, const char* name, const QString& title);
    void addCommand(QMenu* menu, const char* name, const QString& text,
                    const QKeySequence& shortcut = {});
    void createFileMenu();
    void createEditMenu();
    void createViewMenu();
    void createArrangeMenu(QMenu* view);
    void createToolsMenu();
    void createHelpMenu();

    QHash<QString, QAction*> m_actions;
};

} // namespace flickwell
