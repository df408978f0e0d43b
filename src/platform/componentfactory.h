#pragma once

#include "platform/automation/automationcodes.h"
#include "platform/component.h"

#include <QString>
#include <QStringList>

namespace platform {

/// A new object of a class, or null with the reason in `failure`. The class is found under the key
/// "Software\Classes\CLSID\{id}", the user's before the machine's:
///
/// - "InprocServer32": the library that makes it, loaded into this process and kept loaded;
/// - "LocalServer32": a program with its arguments. The object lives there, and is reached through
///   a connection with the program that serves the class. When none runs, the program is started
///   with kAutomationStartArgument and waited for, for up to half a minute, until it publishes the
///   class; otherwise the failure is CO_E_SERVER_EXEC_FAILURE.
///
/// Calls of an object of another process arrive there through the connection: its callbacks, into
/// objects that this process handed over, are served on the threads that handed them over. Such
/// connections need the application object.
KAVREL_EXPORT ComponentPtr<IComponent> createComponent(const Guid& classId,
                                                       HResult* failure = nullptr);

/// Likewise by ProgID: the class is the default value of "Software\Classes\<ProgID>\CLSID".
KAVREL_EXPORT ComponentPtr<IComponent> createComponent(const QString& progId,
                                                       HResult* failure = nullptr);

/// Where a class lives, as registerClass writes it: a library or a program, not both.
struct ClassRegistration
{
    Guid classId;
    QString progId;
    /// A library found as findLibrary finds it ("Vossa_Synch.dll"), or a path.
    QString library;
    /// Written beside the library, when not empty ("Apartment").
    QString threadingModel;
    /// A program found as findProgram finds it, or a path, with its arguments.
    QString program;
    QStringList arguments;
};

/// Writes the class's keys into the user's "Software\Classes": "CLSID\{id}" with "ProgID" and
/// "InprocServer32" (and its "ThreadingModel") or "LocalServer32", and "<ProgID>\CLSID". Writing
/// it again replaces what was there. True when every value was stored; false, with nothing
/// written, for a registration that names both a library and a program, or neither.
///
/// The suite's own classes need no registering: each deliverable's "registry.defaults" lists them
/// under "HKLM\Software\Classes", so that the built tree creates them as it is.
KAVREL_EXPORT bool registerClass(const ClassRegistration& registration);

/// Removes from the user's "Software\Classes" the keys "CLSID\{id}\InprocHandler32",
/// "…\LocalServer32", "…\InprocServer32", "…\ProgID", "CLSID\{id}", "<ProgID>\CLSID" and
/// "<ProgID>", and then "CLSID" and "Software\Classes" when nothing is left in them. What is not
/// there is skipped; true when nothing that was there stayed.
KAVREL_EXPORT bool unregisterClass(const Guid& classId, const QString& progId);

} // namespace platform
