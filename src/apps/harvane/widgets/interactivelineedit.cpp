#include "harvane/widgets/interactivelineedit.h"

#include "harvane/widgets/contactslist.h"

#include <QKeyEvent>

namespace harvane {
namespace {

/// A fragment shorter than this offers no contacts.
constexpr int kShortestFragment = 3;

bool closesList(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool movesIntoList(int key)
{
    return key == Qt::Key_Down || key == Qt::Key_PageDown;
}

} // namespace

InteractiveLineEdit::InteractiveLineEdit(QWidget* parent)
    : CustomQLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &InteractiveLineEdit::interactiveChange);
}

InteractiveLineEdit::~InteractiveLineEdit()
{
    if (m_popup) {
        m_popup->hide();
        m_popup->close();
    }
}

void InteractiveLineEdit::setContacts(const QStringList& contacts)
{
    m_contacts = contacts;
}

void InteractiveLineEdit::setSeparator(const QString& separator)
{
    m_separator = separator;
}

void InteractiveLineEdit::hidePopup()
{
    if (m_popup)
        m_popup->hide();
}

void InteractiveLineEdit::interactiveChange(QString txt)
{
    if (txt.isEmpty())
        hidePopup();
    if (m_backspace)
        return;
    if (txt.endsWith(m_separator)) {
        hidePopup();
        return;
    }
    const QString fragment = txt.split(m_separator).constLast().trimmed();
    if (fragment.size() < kShortestFragment) {
        hidePopup();
        return;
    }
    QStringList matches;
    for (const QString& contact : std::as_const(m_contacts)) {
        if (contact.contains(fragment, Qt::CaseInsensitive))
            matches.append(contact);
    }
    if (matches.isEmpty()) {
        hidePopup();
        return;
    }
    showMatches(matches);
}

void InteractiveLineEdit::showMatches(const QStringList& matches)
{
    if (!m_popup) {
        m_popup = new ContactsList(parentWidget());
        // Shown under the field, the list leaves the keyboard to it until Down asks for the list.
        m_popup->setAttribute(Qt::WA_ShowWithoutActivating);
        placePopup();
        connect(m_popup, &ContactsList::Sig_Selected, this, &InteractiveLineEdit::getSelection);
        m_popup->setWindowModality(Qt::NonModal);
        m_popup->setContacts(matches, {});
        m_popup->show();
        return;
    }
    m_popup->setContacts(matches, {});
    placePopup();
    m_popup->show();
}

void InteractiveLineEdit::placePopup()
{
    QPoint corner = pos();
    if (parentWidget())
        corner = parentWidget()->mapToGlobal(corner);
    m_popup->move(corner + QPoint(0, height()));
}

void InteractiveLineEdit::getSelection()
{
    const QStringList chosen = m_popup ? m_popup->selection() : QStringList();
    if (chosen.isEmpty()) {
        // Nothing was chosen: the fragment typed so far stays as it is.
        hidePopup();
        return;
    }
    QString result = text();
    const qsizetype lastSeparator = result.lastIndexOf(m_separator);
    result = lastSeparator < 0 ? QString() : result.left(lastSeparator + m_separator.size());
    for (const QString& entry : chosen) {
        if (!result.isEmpty() && !result.endsWith(m_separator))
            result += m_separator;
        result += entry + m_separator;
    }
    setText(result);
    if (m_popup)
        m_popup->close();
}

void InteractiveLineEdit::showList() {}

bool InteractiveLineEdit::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        m_backspace = key == Qt::Key_Backspace;
        if (closesList(key)) {
            hidePopup();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (movesIntoList(key) && m_popup && m_popup->isVisible()) {
            m_popup->activateList();
            return true;
        }
        if (closesList(key)) {
            hidePopup();
            return true;
        }
    }
    return CustomQLineEdit::event(event);
}

} // namespace harvane
