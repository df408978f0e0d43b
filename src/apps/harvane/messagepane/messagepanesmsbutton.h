#pragma once

#include "harvane/devices/phonetypes.h"

#include <QByteArray>
#include <QProcess>
#include <QPushButton>

class QAction;
class QGridLayout;
class QLabel;
class QMenu;

namespace harvane {

class QellMessageData;

namespace Ui {

/// A message entry's form: contact and date above, the beginning of the text below.
class QellMessagePaneSMSButtonClass
{
public:
    void setupUi(QPushButton* entry);

    QGridLayout* gridLayout = nullptr;
    QLabel* labelContact = nullptr;
    QLabel* labelDate = nullptr;
    QLabel* labelMessage = nullptr;
};

} // namespace Ui

/// One text message on the message pane. A left click opens it in Palisade; the right button
/// offers New, Reply, Forward, Delete and Mark as read. Deleting and marking are only asked for:
/// the pane confirms them.
class QellMessagePaneSMSButton : public QPushButton, public Ui::QellMessagePaneSMSButtonClass
{
    Q_OBJECT

public:
    explicit QellMessagePaneSMSButton(QWidget* parent = nullptr);
    ~QellMessagePaneSMSButton() override;

    /// Shows the record that `record` points to; a null record leaves the entry as it is.
    void setMessage(QellMessageData** record);

    QString uid() const { return m_strUid; }
    QString serial() const { return m_strSerial; }
    QString address() const { return m_strAddress; }
    QString text() const { return m_strText; }
    QMenu* menu() const { return m_pMenu; }
    QAction* markAsReadAction() const { return m_pMarkAsReadAction; }

    /// The whole message as the tool tip shows it, with line feeds after every 40 characters.
    static QString wrapForToolTip(QString text);
    /// The name of an address "Name <+number>", or the whole address.
    static QString contactOf(const QString& address);

signals:
    void Sig_deleteSms(harvane::BYTE* pUID, harvane::DWORD dwUIDLen);
    void Sig_markAsRead(harvane::BYTE* pUID, harvane::DWORD dwUIDLen, bool);

public slots:
    void applicationStarted();
    void applicationStartupFailed(QProcess::ProcessError error);
    void replySMS();
    void forwardSMS();
    void newSMS();
    void deleteSMS();
    void markAsRead();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    /// A new width cuts the texts again, from the whole text.
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenu();
    /// Cuts the message's text at the right to the room that the entry has, and the contact to
    /// the width that it got when the message was first shown.
    void fitTexts();
    /// Marks the labels as those of a read or an unread message, for the style sheet.
    void showReadState(bool read);
    /// The width of the message's line; the contact's line leaves room for the date.
    int messageRoom() const;
    int contactRoom() const;
    void openMessage();
    void runSmsDialog(int mode, const QString& recipient, const QString& text);

    QString m_strUid;
    QString m_strSerial;
    QByteArray m_uid;
    QString m_strAddress;
    QString m_strText;
    /// The contact as shown before it is cut, and the key of its kept width; empty until the
    /// entry holds a message.
    QString m_contact;
    QString m_contactWidthKey;
    QMenu* m_pMenu = nullptr;
    QAction* m_pMarkAsReadAction = nullptr;
    QProcess* m_pProcess = nullptr;
};

} // namespace harvane
