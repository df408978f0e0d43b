#include "corbane/recipients/selectnumberpopup.h"

#include <QCoreApplication>
#include <QKeyEvent>

QString CSelectNumberPopup::SelectNumber(const CContact* contact, const QPoint& globalPos,
                                         ERecipientMode mode, const QString& current,
                                         bool showClear, const QList<QString>& used)
{
    const auto addAddress = [&](const QString& address, const QIcon& icon) {
        QAction* action = addAction(icon, QString(address).replace(u'&', QStringLiteral("&&")));
        action->setData(address);
        action->setCheckable(true);
        action->setChecked(address == current);
        action->setEnabled(!used.contains(address, Qt::CaseInsensitive));
    };
    if (takesNumbers(mode)) {
        for (const CContact::SAddress& number : contact->GetNumbers())
            addAddress(number.address, CContact::GetNumberIcon(CContact::ENumber(number.type)));
    }
    if (takesEmails(mode)) {
        for (const CContact::SAddress& email : contact->GetEmails())
            addAddress(email.address, CContact::GetEmailIcon(CContact::EEmail(email.type)));
    }

    const QString clearText = QCoreApplication::translate("Menu text", "Clear", "Menu text: Clear");
    if (showClear) {
        addSeparator();
        addAction(clearText);
    }

    const QAction* chosen = exec(globalPos);
    if (!chosen)
        chosen = m_tabAction;
    m_clearSelected = chosen && chosen->text() == clearText;
    return chosen && !m_clearSelected ? chosen->data().toString() : QString();
}

void CSelectNumberPopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Tab) {
        QMenu::keyPressEvent(event);
        return;
    }

    if (QAction* highlighted = activeAction(); highlighted && highlighted->isEnabled()) {
        highlighted->trigger();
        m_tabAction = highlighted;
        close();
    }
    emit ForwardtabPressed();
}
