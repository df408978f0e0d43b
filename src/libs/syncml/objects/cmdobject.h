#pragma once

#include "syncml/codec.h"

#include "platform/export.h"

#include <QString>

namespace syncml {

/// The base of the SyncML commands: the CmdID and NoResp that every command may carry. Received
/// commands are told apart by their class (`dynamic_cast`).
class KAVREL_EXPORT CSMLCmdObject : public CXMLObject
{
public:
    CSMLCmdObject() = default;

    /// Reads the CmdID and the empty NoResp among the direct children: always 0.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;

    const QString& GetCmdID() const { return m_cmdId; }
    void SetCmdIDText(const QString& text) { m_cmdId = text; }
    void SetCmdIDNumber(int number) { m_cmdId = QString::number(number); }
    bool GetNoResp() const { return m_noResp; }
    void SetNoResp(bool noResp) { m_noResp = noResp; }

protected:
    /// The CmdID element, when there is a CmdID.
    void AppendCmdID(CByteStream& out, bool wbxml) const;
    /// The empty NoResp element, when the flag is set.
    void AppendNoResp(CByteStream& out, bool wbxml) const;

private:
    QString m_cmdId;
    bool m_noResp = false;
};

/// Puts "./" in front of a text that does not begin with it; an empty text becomes "./".
KAVREL_EXPORT void MakeRelativeURI(QString& uri);
/// The text as MakeRelativeURI makes it, so that two identifiers compare as relative ones.
KAVREL_EXPORT QString RelativeURI(const QString& uri);

} // namespace syncml
