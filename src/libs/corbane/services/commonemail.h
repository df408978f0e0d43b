#pragma once

#include "platform/export.h"

#include <QStringList>

class QWidget;

class KAVREL_EXPORT CCommonEmail
{
public:
    /// Opens the user's mail program with a new message, to which the user adds the recipients.
    /// False when there is no mail program or it refused; the caller tells the user.
    bool openEmailClient(QWidget* parent, const QStringList& attachments, const QString& subject,
                         const QString& text);
};
