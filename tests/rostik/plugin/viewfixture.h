#pragma once

#include "support/phone/virtualphone.h"
#include "support/wait.h"
#include "support/workspace/workspace.h"

#include <QTreeView>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

class CContactItem;
class CContactsModel;

/// The contact view's own model of the phone's contacts.
const CContactsModel* contactsModelOf(const QObject& view);
/// Waits until the view has read the whole phone and Refresh can be used again.
bool waitForContactsRead(const QObject& view);

/// The contact view in the real Palisade, with a virtual phone.
class ContactViewTest : public ::testing::Test
{
protected:
    static inline const QUuid kViewId{u"{DA479C8F-72DA-407a-BF46-1FD318D8D29F}"_qs};

    /// Starts the workspace with the phone plugged in, shows the view and waits for its rows.
    void startWithContacts(int rows);

    QObject* view() const { return workspace.plugin(kViewId); }
    template<typename Widget>
    Widget* child(const QString& name) const
    {
        return view()->findChild<Widget*>(name);
    }
    QTreeView* list() const;
    int rowCount() const;
    /// A column's texts in row order.
    QStringList column(int column) const;
    /// Runs a slot of the view by name.
    void invoke(const char* slot) const;
    void selectRows(const QList<int>& rows) const;
    void selectAll() const;

    /// Answers the next file dialog with this path.
    static void answerFileDialog(const QString& path);
    /// Answers the next message box with `button`, and adds its text to `texts`.
    static void answerBox(QStringList* texts, int button = 0x400);
    /// Copies of the contacts that the view lists, in row order; the caller deletes them.
    QList<CContactItem*> listedContacts() const;
    /// Waits for the phone's read to end.
    bool waitForIdle() const;

    std::unique_ptr<support::VirtualPhone> phone = std::make_unique<support::VirtualPhone>();
    support::Workspace workspace{{u"Rostik"_qs}};
};
