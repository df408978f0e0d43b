#pragma once

// The messages that crossed the link, read back by an independent decoder.

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QStringList>

namespace smlservertest {

/// A message as text XML: itself, or what wbxml2xml makes of its WBXML; empty when the decoder
/// refuses it.
QByteArray messageAsXml(const QByteArray& message);

/// Each of them as text XML, as messageAsXml() makes it, in their order.
QStringList eachMessageAsXml(const QByteArrayList& messages);

/// All of them as text XML, one after the other, without white space, so that a test can look
/// for an element as it stands ("<Data>508</Data>").
QByteArray messagesAsXml(const QByteArrayList& messages);

/// The codes of the Alerts in the messages, in their order: 200 for a two-way run, 201 for a
/// slow one.
QStringList alertCodes(const QByteArrayList& messages);

/// The sync codes of the Alerts for the store of that URI (their item's Target) in the messages,
/// given as text XML, in their order.
QList<int> alertCodesFor(const QStringList& messages, const QString& uri);

/// The index of the first of the messages, given as text XML, that alerts the store of that URI;
/// -1 when none does.
qsizetype firstAlertOf(const QStringList& messages, const QString& uri);

/// The Next anchor of the last Alert for the store of that URI that carries one, in the messages
/// given as text XML; empty when none does.
QString nextAnchorFor(const QStringList& messages, const QString& uri);

/// The e-mail messages that the items of the SyncML messages carry, as RFC 822 text: each begins
/// with its From header and ends where its CDATA section, or its opaque data of WBXML, does.
QByteArrayList mailItems(const QByteArrayList& messages);

} // namespace smlservertest
