#pragma once

#include "palisade/frame/mainframe.h"
#include "palisade/samples/journal.h"
#include "support/printers.h"
#include "support/wait.h"
#include "support/workspace/workspace.h"

#include <QPushButton>

#include <gmock/gmock.h>

/// A workspace with the sample views "Notes" and "Tasks". The first comes first by its file name,
/// which orders the buttons, and the second by its id, which orders everything else.
class SampleFixture : public testing::Test
{
protected:
    /// The journal's lines that contain `part`.
    static QStringList noted(const QString& part) { return samples::journal().filter(part); }

    template<typename Widget = QWidget>
    Widget* child(const QString& name = {}) const
    {
        return workspace.window()->findChild<Widget*>(name);
    }

    /// The navigation host's buttons, from top to bottom.
    QList<QPushButton*> viewButtons() const
    {
        auto buttons =
            workspace.frame()->pluginManager().navigationWidget()->findChildren<QPushButton*>();
        std::ranges::sort(buttons, {}, &QWidget::y);
        return buttons;
    }

    /// Chooses an entry of a view's context menu in the navigation host.
    void moveFirstViewDown() const
    {
        emit viewButtons().first()->customContextMenuRequested({});
        auto* menu = workspace.frame()->pluginManager().navigationWidget()->findChild<QMenu*>();
        menu->actions().last()->trigger();
        menu->close();
        support::processPendingEvents();
    }

    template<typename... Arguments>
    void emitFrom(QUuid view, const char* signal, Arguments... arguments) const
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(workspace.plugin(view), signal, arguments...));
    }

    support::Workspace workspace{{samples::library("Notes"), samples::library("Tasks")}};
};
