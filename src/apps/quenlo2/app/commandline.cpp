#include "quenlo2/app/commandline.h"

namespace quenlo2 {

CCommandLine::CCommandLine(const QStringList& arguments)
    : m_text(arguments.join(u' ').toUpper())
{}

bool CCommandLine::HasAny(std::initializer_list<const char*> names) const
{
    for (const char* name : names) {
        if (Has(QString::fromLatin1(name)))
            return true;
    }
    return false;
}

bool CCommandLine::IsUnregistration() const
{
    return HasAny({"/UNREGISTER", "/UNREGSERVER", "/UNINSTALL"});
}

bool CCommandLine::IsRegistration() const
{
    return HasAny({"/REGISTER", "/REGSERVER"});
}

} // namespace quenlo2
