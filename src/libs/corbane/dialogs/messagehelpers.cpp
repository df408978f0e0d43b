#include "corbane/dialogs/messagehelpers.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/services/texts.h"

namespace {

QString titleFor(const QString& caption)
{
    return caption.isEmpty() ? corbane::applicationTitle() : caption;
}

} // namespace

void showCriticalMessageBox(QWidget* parent, const QString& caption, const QString& text)
{
    CCommonMessageBox::critical(parent, titleFor(caption), text, CCommonMessageBox::Ok);
}

bool showQuestionMessageBox(QWidget* parent, const QString& caption, const QString& text)
{
    const auto buttons = CCommonMessageBox::Yes | CCommonMessageBox::No;
    return CCommonMessageBox::question(parent, titleFor(caption), text, buttons)
           == CCommonMessageBox::Yes;
}
