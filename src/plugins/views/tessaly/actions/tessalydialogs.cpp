// Which dialog shows a message: the viewer, or the editor for drafts.

#include "tessaly/plugin/tessaly.h"

#include "tessaly/dialogbase/messagedialog.h"
#include "tessaly/list/messagessettingsdata.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/utils/messageutils.h"

#if __has_include("tessaly/viewer/mev.h") && __has_include("tessaly/editor/mee.h")
#include "tessaly/editor/mee.h"
#include "tessaly/viewer/mev.h"
#define TESSALY_HAS_DIALOGS 1
#else
#define TESSALY_HAS_DIALOGS 0
#endif

bool CTessaly::dialogsAvailable()
{
    return TESSALY_HAS_DIALOGS;
}

AMessageDialog* CTessaly::createDialogFor(AMessage* message, QList<QString>* insertedPaths)
{
#if TESSALY_HAS_DIALOGS
    if (!opensInEditor(message))
        return new CMEV(mp_context, false, nullptr);
    AMessageDialog* editor = nullptr;
    if (mp_currentSettings)
        editor = new CMEE(mp_context, mp_currentSettings->GetCreationMode(), insertedPaths);
    if (CMessageManager* manager = CMessageUtils::GetMessageManager(message))
        manager->InitContactManager();
    return editor;
#else
    Q_UNUSED(message)
    Q_UNUSED(insertedPaths)
    return nullptr;
#endif
}

AMessageDialog* CTessaly::createFileViewer(bool fromFile)
{
#if TESSALY_HAS_DIALOGS
    return new CMEV(mp_context, fromFile, nullptr);
#else
    Q_UNUSED(fromFile)
    return nullptr;
#endif
}

void CTessaly::connectDialogExtras(AMessageDialog* dialog)
{
#if TESSALY_HAS_DIALOGS
    if (auto* editor = qobject_cast<CMEE*>(dialog)) {
        connect(editor, &CMEE::registerNotif, this, &CTessaly::RegisterForNotifications);
        connect(editor, &CMEE::unRegisterNotif, this, &CTessaly::UnregisterFromNotifications);
    }
#else
    Q_UNUSED(dialog)
#endif
}
