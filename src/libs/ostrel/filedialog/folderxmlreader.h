#pragma once

#include "platform/export.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QString>

#include <cstdint>

namespace ostrel {

/// Reads a data-layer folder's description, folder.xml, element by element.
class KAVREL_EXPORT CFolderXmlReader
{
public:
    // Results.
    static constexpr std::int32_t kOk = 0;
    static constexpr std::int32_t kNotFound = 0x6200;
    static constexpr std::int32_t kNoCurrent = 0x6201;
    static constexpr std::int32_t kEmptyText = 0x6202;
    static constexpr std::int32_t kNoParent = 0x6205;
    static constexpr std::int32_t kNoDocument = 0x6206;
    static constexpr std::int32_t kNotLoaded = 0x6207;
    static constexpr std::int32_t kWrapped = 0x6208;
    /// The longest text handed out.
    static constexpr int kMaxText = 260;

    CFolderXmlReader() = default;
    virtual ~CFolderXmlReader() = default;

    /// Loads the file when it exists; IsLoaded tells whether it could be read.
    void Open(const QString& path);
    /// The same for a file's bytes.
    void OpenData(const QByteArray& bytes);
    void Close();
    bool IsLoaded() const { return m_loaded; }
    bool FileExists() const { return m_fileExists; }

    std::int32_t SelectFirst(const QString& tag);
    /// The text of the first element of that name beside the current one.
    std::int32_t GetText(const QString& tag, QString& text);
    std::int32_t FindWithText(const QString& tag, const QString& text);
    std::int32_t MoveToParent();
    std::int32_t First(const QString& tag, QString& text);
    std::int32_t Next(QString& text);
    std::int32_t GetChildText(const QString& sibling, const QString& child, QString& text);

private:
    static QDomElement firstChildNamed(const QDomNode& parent, const QString& tag);

    QDomDocument m_document;
    QDomNodeList m_list;
    QDomElement m_current;
    bool m_loaded = false;
    bool m_fileExists = false;
    int m_index = -1;
};

} // namespace ostrel
