// Printing and previewing messages.

#include "tessaly/plugin/tessaly.h"

#include "tessaly/actions/printdocument.h"

// Each command collects its messages in a local print document and goes on to the printer or the
// preview only if building it succeeds; the document lasts just for that one call.
void CTessaly::ActivateAction_Print()
{
    CPrintDocument document;
    document.AddMessages(m_selectedMessages);
    if (document.BuildDocument())
        document.PrintDocument(this);
}

void CTessaly::ActivateAction_PrintPreview()
{
    CPrintDocument document;
    document.AddMessages(m_selectedMessages);
    if (document.BuildDocument())
        document.ShowPreview(this);
}

void CTessaly::Print(QWidget* ap_parent, AMessage* ap_message)
{
    CPrintDocument document;
    document.AddMessage(ap_message);
    if (document.BuildDocument())
        document.PrintDocument(ap_parent);
}
