/*
 * Builds elements and contact records for the log tests, setting the public fields directly so
 * that no sort key is made yet.
 */
#include "logfixture.h"

std::unique_ptr<logml::CLogObject> element(std::int16_t type, const QString& title,
                                           const QString& text1, const QString& text2,
                                           std::int32_t value1, std::int32_t value2,
                                           std::int32_t value3)
{
    auto made = std::make_unique<logml::CLogObject>();
    made->SetType(type);
    made->m_strTitle = title;
    made->m_strText1 = text1;
    made->m_strText2 = text2;
    made->m_nValue1 = value1;
    made->m_nValue2 = value2;
    made->m_nValue3 = value3;
    return made;
}

QString contactCard(const QString& name)
{
    // The name goes in unescaped, so a semicolon in it, as in Zed;Z, separates the parts of N.
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1\r\nTEL;CELL:+44123\r\nEND:VCARD\r\n")
        .arg(name);
}
