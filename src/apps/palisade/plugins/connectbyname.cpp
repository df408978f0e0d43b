#include "palisade/plugins/connectbyname.h"

#include <QMetaMethod>
#include <QObject>

namespace palisade {
namespace {

QMetaMethod findMethod(const QObject& object, const char* signature)
{
    const QMetaObject& type = *object.metaObject();
    return type.method(type.indexOfMethod(QMetaObject::normalizedSignature(signature)));
}

} // namespace

bool connectByName(const QObject* sender, const char* signal, const QObject* receiver,
                   const char* slot)
{
    if (!sender || !receiver)
        return false;

    const QMetaMethod from = findMethod(*sender, signal);
    const QMetaMethod to = findMethod(*receiver, slot);
    return from.isValid() && from.methodType() == QMetaMethod::Signal && to.isValid()
           && QObject::connect(sender, from, receiver, to, Qt::UniqueConnection);
}

bool connectByName(const QObject* sender, const char* signal, const QObject* receiver)
{
    const QByteArray name(signal);
    const QByteArray slot = "on" + name.left(1).toUpper() + name.mid(1);
    return connectByName(sender, signal, receiver, slot);
}

} // namespace palisade
