// Which dialog shows a message: the viewer, or the editor for drafts.

#include "tessaly/plugin/tessaly.h"

#include "tessaly/dialogbase/messagedialog.h"
#include "tessaly/list/messagessettingsdata.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/viewer/mev.h"

bool CTessaly::editorAvailable()
{
    // The message editor is not part of the plug-in yet: what it would open stays closed, and the
    // commands that write messages stay disabled.
    return false;
}

AMessageDialog* CTessaly::createDialogFor(AMessage* message, QList<QString>*)
{
    if (!opensInEditor(message))
        return new CMEV(mp_context, false, nullptr);
    if (CMessageManager* manager = CMessageUtils::GetMessageManager(message))
        manager->InitContactManager();
    return nullptr;
}

AMessageDialog* CTessaly::createFileViewer(bool fromFile)
{
    auto* viewer = new CMEV(mp_context, fromFile, nullptr);
    connect(this, &CTessaly::activateMessageDialogs, viewer, &CMEV::activateDialog);
    return viewer;
}

void CTessaly::connectDialogExtras(AMessageDialog*) {}
