#pragma once

#include "corbane/dialogs/commonmessagebox.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"
#include "support/workspace/workspace.h"

#include <QDialog>
#include <QPushButton>
#include <QTreeView>
#include <QUuid>

#include <gmock/gmock.h>

#include <memory>

/// Palisade with the calendar and nothing else, and a virtual phone when a test asks for one.
class AlmeryFixture : public testing::Test
{
public:
    static inline const QUuid kCalendarId{"{E22AFCEC-F907-493e-8A8A-737F32ECC07D}"};

    /// Starts the workspace and brings the calendar's list to the front.
    void start();
    QObject* calendar() const { return workspace.plugin(kCalendarId); }
    /// The calendar's widget of that name.
    template<typename Widget = QWidget>
    Widget* child(const QString& name) const
    {
        return qobject_cast<QWidget*>(calendar())->findChild<Widget*>(name);
    }
    QTreeView* list() const;
    /// The rows that the list shows; waits for the read to end first.
    int listedRows() const;
    /// Waits until the list holds `rows` rows.
    [[nodiscard]] bool listShows(int rows) const;
    /// Waits until the calendar has no read or write of the phone left, the follow-up read that
    /// it starts after its first one included.
    [[nodiscard]] bool phoneWorkEnded() const;
    /// The open entry editors.
    static QList<QDialog*> editors();
    /// Calls one of the calendar's slots by name.
    template<typename... Arguments>
    void call(const char* slot, Arguments... arguments) const
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(calendar(), slot, arguments...)) << slot;
    }
    /// Selects the rows of the list whose subject is one of these.
    void selectRows(const QStringList& subjects) const;
    /// The text of the next message box, which is answered with `button`, or else with OK; with a
    /// `picture` name the box is photographed first.
    static void answerNextBox(QString* text,
                              CCommonMessageBox::StandardButton button = CCommonMessageBox::Ok,
                              const QString& picture = {});

    support::Workspace workspace{{"Almery"}};
};
