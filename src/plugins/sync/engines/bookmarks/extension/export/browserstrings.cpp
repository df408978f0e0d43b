#include "browserstrings.h"

namespace pindleext {

namespace {

const QString kComponentLibrary = u"vbrowsercore"_qs;

template<typename Function>
bool bindOne(const platform::Library& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.symbol(name));
    return function != nullptr;
}

} // namespace

BrowserFunctions& BrowserFunctions::instance()
{
    static BrowserFunctions functions;
    return functions;
}

bool BrowserFunctions::bind()
{
    if (m_library)
        return true;
    auto library = platform::Library::load(kComponentLibrary);
    if (!library)
        return false;
    const bool bound = bindOne(*library, "NS_GetServiceManager", getServiceManager)
                       && bindOne(*library, "NS_StringContainerInit", stringInit)
                       && bindOne(*library, "NS_StringContainerInit2", stringInit2)
                       && bindOne(*library, "NS_StringContainerFinish", stringFinish)
                       && bindOne(*library, "NS_CStringContainerInit", cstringInit)
                       && bindOne(*library, "NS_CStringContainerFinish", cstringFinish)
                       && bindOne(*library, "NS_StringCopy", stringCopy)
                       && bindOne(*library, "NS_CStringCopy", cstringCopy)
                       && bindOne(*library, "NS_CStringSetData", cstringSetData)
                       && bindOne(*library, "NS_StringGetData", stringGetData)
                       && bindOne(*library, "NS_CStringGetData", cstringGetData);
    if (bound)
        m_library = std::move(*library);
    return bound;
}

CBrowserString::CBrowserString()
{
    BrowserFunctions::instance().stringInit(m_container);
}

CBrowserString::CBrowserString(const QString& text)
{
    BrowserFunctions::instance().stringInit2(m_container,
                                             reinterpret_cast<const char16_t*>(text.utf16()),
                                             std::uint32_t(text.size()), 0);
}

CBrowserString::~CBrowserString()
{
    BrowserFunctions::instance().stringFinish(m_container);
}

QString CBrowserString::text() const
{
    const char16_t* data = nullptr;
    const std::uint32_t length =
        BrowserFunctions::instance().stringGetData(m_container, &data, nullptr);
    return QString::fromUtf16(data, qsizetype(length));
}

CBrowserCString::CBrowserCString()
{
    BrowserFunctions::instance().cstringInit(m_container);
}

CBrowserCString::CBrowserCString(const QString& text)
{
    BrowserFunctions::instance().cstringInit(m_container);
    const QByteArray bytes = text.toUtf8();
    BrowserFunctions::instance().cstringSetData(m_container, bytes.constData(),
                                                std::uint32_t(bytes.size()));
}

CBrowserCString::~CBrowserCString()
{
    BrowserFunctions::instance().cstringFinish(m_container);
}

QString CBrowserCString::text() const
{
    const char* data = nullptr;
    const std::uint32_t length =
        BrowserFunctions::instance().cstringGetData(m_container, &data, nullptr);
    return QString::fromUtf8(data, qsizetype(length));
}

} // namespace pindleext
