/*
 * Makes log elements, writes them out as log files and reads those back into a viewer document for
 * the tests. Elements are built alone and owned by the caller until a log takes them; writeLog()
 * then saves the log in the fixture's temporary folder and returns the path that load() reads.
 * SetUp() has to succeed first, because context() and load() use the language module that it
 * finds.
 */
#include "logfixture.h"

#include "quenlolv/viewer/logloader.h"

#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

namespace quenlolv::test {

QString contactCard(const QString& name, const QString& mobile, const QString& extra)
{
    // The arg() overload with several strings fills all places in one pass, so a "%2" inside a
    // name stays as it is. Text in `extra` lands directly before END:VCARD and must bring its own
    // line end.
    return u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1;Ann\r\nTEL;CELL:%2\r\n%3END:VCARD\r\n"_qs.arg(
        name, mobile, extra);
}

std::unique_ptr<logml::CLogObject> record(std::int16_t type, std::int32_t side,
                                          const QString& title, const QString& entry,
                                          const QString& second)
{
    auto element = std::make_unique<logml::CLogObject>();
    element->SetType(type);
    element->m_strTitle = title;
    element->m_nValue1 = logml::kDataContact;
    element->m_nValue2 = side;
    element->m_strText1 = entry;
    element->m_strText2 = second;
    return element;
}

std::unique_ptr<logml::CLogObject> warning(const QString& title, const QString& detail)
{
    auto element = std::make_unique<logml::CLogObject>();
    element->SetType(kLogWrn);
    element->m_strTitle = title;
    element->m_strText1 = detail;
    return element;
}

void ViewerTest::SetUp()
{
    // A failed ASSERT in SetUp() also keeps the test body from running, so tests can use both
    // modules without checking them.
    ASSERT_TRUE(m_folder.isValid());
    m_language =
        platform::ResourceModule::load(platform::suiteFolder() + u"/lang/Quenlo2_eng.zrl"_qs);
    m_theme =
        platform::ResourceModule::load(platform::resourceFolder() + u"/Quenlo2_Kavrel.zrg"_qs);
    ASSERT_TRUE(m_language && m_theme);
}

ViewerContext ViewerTest::context() const
{
    ViewerContext context;
    // The lambda copies the module pointer instead of capturing `this`, so a context does not
    // depend on the fixture object. An id without a string gives an empty text.
    const platform::ResourceModule* language = m_language;
    context.strings = [language](std::uint32_t id) {
        return language->string(id).value_or(QString());
    };
    context.theme = m_theme;
    context.language = m_language;
    context.programFolder = platform::suiteFolder();
    context.resourceFolder = platform::resourceFolder();
    return context;
}

std::unique_ptr<CLogDocument> ViewerTest::document() const
{
    return std::make_unique<CLogDocument>(context());
}

QString ViewerTest::writeLog(logml::CLogObjectPtrArray& log, const QString& name) const
{
    const QString path = m_folder.filePath(name);
    // ASSERT needs a void function, so this is an EXPECT and the path is returned even after a
    // failed write.
    EXPECT_EQ(log.WriteLog(path, u"Synchronisation"_qs, false), 0);
    return path;
}

void ViewerTest::load(CLogDocument& document, const QString& path) const
{
    LoadedLog loaded = ReadLogFile(path, m_language);
    // A failure leaves only load(), not the test that called it; the document then stays without
    // the log.
    ASSERT_EQ(loaded.result, 0) << loaded.error.toStdString();
    document.AddLog(std::move(loaded));
}

int ViewerTest::findEntry(const CLogDocument& document, const QString& text)
{
    for (int item = 0; item < document.tree().size(); ++item) {
        const TreeItem& entry = document.tree().item(item);
        // Fixed and removed items are passed over even if their text matches. With duplicates the
        // lowest index wins.
        if (!entry.isFixed() && !entry.removed && entry.text == text)
            return item;
    }
    return -1;
}

} // namespace quenlolv::test
