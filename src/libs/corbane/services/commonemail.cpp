#include "corbane/services/commonemail.h"

#include "platform/outwardactions.h"

bool CCommonEmail::openEmailClient(QWidget* /*parent*/, const QStringList& attachments,
                                   const QString& subject, const QString& text)
{
    return platform::outwardActions().sendMail(
        {.subject = subject, .text = text, .attachments = attachments});
}
