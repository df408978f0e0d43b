// Which dialog shows a message: the viewer, or the editor for drafts.

#include "tessaly/plugin/tessaly.h"

#include "tessaly/dialogbase/messagedialog.h"
#include "tessaly/editor/mee.h"
#include "tessaly/list/messagessettingsdata.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/viewer/mev.h"

AMessageDialog* CTessaly::createDialogFor(AMessage* message, QList<QString>* insertedPaths)
{
    if (!opensInEditor(message))
        return new CMEV(mp_context, false, nullptr);
    AMessageDialog* editor = nullptr;
    if (mp_currentSettings)
        editor = new CMEE(mp_context, mp_currentSettings->GetCreationMode(), insertedPaths);
    if (CMessageManager* manager = CMessageUtils::GetMessageManager(message))
        manager->InitContactManager();
    return editor;
}

AMessageDialog* CTessaly::createFileViewer(bool fromFile)
{
    auto* viewer = new CMEV(mp_context, fromFile, nullptr);
    connect(this, &CTessaly::activateMessageDialogs, viewer, &CMEV::activateDialog);
    return viewer;
}

void CTessaly::pinForViewer(const AMessageDialog* dialog, AMessage* message)
{
    // A full load replaces the messages of the folders it reads; the one a viewer shows stays, so
    // that the viewer keeps following its changes.
    if (qobject_cast<const CMEV*>(dialog))
        message->SetPinned(true);
}

void CTessaly::connectDialogExtras(AMessageDialog* dialog)
{
    if (auto* editor = qobject_cast<CMEE*>(dialog)) {
        connect(editor, &CMEE::registerNotif, this, &CTessaly::RegisterForNotifications);
        connect(editor, &CMEE::unRegisterNotif, this, &CTessaly::UnregisterFromNotifications);
    }
}
