#pragma once

#include <QObject>

class AMessage;
class QThread;

/// Carries the messages that a reading thread made to the thread that takes them, all in one move:
/// moving each by itself takes the locks of both threads once for every message, for which the
/// reading threads then wait in turns. Each message is the carrier's child until whoever takes it
/// gives it a parent of its own or deletes it; the carrier deletes itself once it carries none.
class CMessageCarrier : public QObject
{
public:
    /// Takes the message on; on the thread that made both.
    void Carry(AMessage* message);
    /// Moves itself, with every message that it carries, to `thread`; a carrier that carries
    /// nothing goes instead. On the thread that made it.
    void Deliver(QThread* thread);

protected:
    void childEvent(QChildEvent* event) override;
};
