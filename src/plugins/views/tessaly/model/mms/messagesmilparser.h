#pragma once

#include <QObject>

class CAttachment;
class CMessageMMS;
class CMessageSlide;
class QDomElement;

/// Reads a message's SMIL presentation into its root size, regions and slides, and writes them
/// back. Names of elements and attributes are compared exactly, without namespaces.
class CMessageSmilParser : public QObject
{
    Q_OBJECT

public:
    CMessageSmilParser() = default;

    /// False for text that is not well formed or lacks the root, head, layout or body; what was
    /// read before stays. Empty text is an empty presentation.
    bool ReadSMIL(CMessageMMS* message);
    /// Always true.
    bool WriteSMIL(CMessageMMS* message);
    /// The presentation with each "src" naming its file as the message now calls it.
    static QByteArray RenameSources(const QByteArray& smil, const CMessageMMS* message);

private:
    bool ReadHead(const QDomElement& head);
    bool ReadLayout(const QDomElement& layout);
    bool ReadRootLayout(const QDomElement& rootLayout);
    void ReadRegion(const QDomElement& region);
    bool ReadBody(const QDomElement& body);
    void ReadPar(const QDomElement& par);
    bool ReadMedia(const QDomElement& element, CMessageSlide* slide, int slot);

    static bool ReadIntAttribute(const QDomElement& element, const QString& name, int& value);
    static bool ReadStringAttribute(const QDomElement& element, const QString& name,
                                    QString& value);
    static bool ReadTimeAttribute(const QDomElement& element, const QString& name, int& ms);

    static void WriteMedia(QDomElement& element, const CAttachment* item, int duration);
    static void SetIntAttribute(QDomElement& element, const QString& name, int value);
    static void SetStringAttribute(QDomElement& element, const QString& name, const QString& value);
    static void SetTimeAttribute(QDomElement& element, const QString& name, int ms);

    CMessageMMS* mp_message = nullptr;
};
