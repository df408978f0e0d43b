#include "notes/api/runtime.h"

#include "platform/resolver.h"

#include <QFileInfo>

#include <cstring>

namespace notesruntime {

namespace {

/// The longest password that the runtime asks for.
constexpr WORD kMaxPassword = 128;

} // namespace

Runtime& Runtime::instance()
{
    static Runtime runtime;
    return runtime;
}

STATUS Runtime::start(const QString& iniPath)
{
    if (m_starts > 0) {
        ++m_starts;
        return NOERROR;
    }
    auto ini =
        notesstore::NotesIni::read(iniPath.isEmpty() ? notesstore::defaultIniPath() : iniPath);
    if (!ini)
        return ERR_NO_NOTES_INI;
    m_ini = std::move(ini);
    m_unlocked = false;
    m_starts = 1;
    return NOERROR;
}

void Runtime::end()
{
    if (m_starts == 0 || --m_starts > 0)
        return;
    unloadAddIns();
    m_hooks.clear();
    m_objects.clear();
    m_ini.reset();
    m_unlocked = false;
}

QString Runtime::userName() const
{
    if (!m_ini)
        return {};
    const auto id = notesstore::IdFile::read(
        QFileInfo(m_ini->folder() + u'/' + m_ini->value(u"KeyFileName"_qs)).filePath());
    return id ? id->userName : QString();
}

STATUS Runtime::unlockId()
{
    if (m_unlocked)
        return NOERROR;
    if (!m_ini)
        return ERR_NO_NOTES_INI;
    const QString keyFile = m_ini->value(u"KeyFileName"_qs);
    const auto id = notesstore::IdFile::read(m_ini->folder() + u'/' + keyFile);
    if (!id)
        return ERR_NOEXIST;
    if (id->hasPassword()) {
        QByteArray password = askPassword().value_or(QByteArray());
        const bool given = !password.isEmpty();
        const bool right = given && id->checkPassword(password);
        password.fill('\0');
        if (!right)
            return given ? ERR_BAD_PASSWORD : ERR_PASSWORD_REQUIRED;
    }
    m_unlocked = true;
    return NOERROR;
}

std::optional<QByteArray> Runtime::askPassword()
{
    loadAddIns();
    const std::map<HEMREGISTRATION, Hook> hooks = m_hooks;
    for (const auto& [registration, hook] : hooks) {
        if (hook.eventId != EM_GETPASSWORD || !hook.handler)
            continue;
        char buffer[kMaxPassword + 1] = {};
        WORD length = 0;
        void* arguments[3] = {reinterpret_cast<void*>(std::uintptr_t(kMaxPassword)), &length,
                              buffer};
        EMRECORD record{EM_GETPASSWORD, WORD(EM_REG_BEFORE), NOERROR, arguments};
        const STATUS answer = hook.handler(&record);
        QByteArray password;
        if (answer == ERR_BSAFE_EXTERNAL_PASSWORD && length <= kMaxPassword)
            password = QByteArray(buffer, length);
        std::memset(buffer, 0, sizeof buffer);
        if (!password.isEmpty())
            return password;
    }
    return std::nullopt;
}

void Runtime::loadAddIns()
{
    if (!m_ini)
        return;
    for (QString name : m_ini->value(u"EXTMGR_ADDINS"_qs).split(u',', Qt::SkipEmptyParts)) {
        name = name.trimmed();
        const bool loaded = std::any_of(m_addIns.begin(), m_addIns.end(), [&](const AddIn& addIn) {
            return addIn.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        const QString path = platform::findLibrary(name);
        if (loaded || path.isEmpty())
            continue;
        auto library = platform::Library::load(path);
        if (!library)
            continue;
        m_addIns.push_back(AddIn{name, *library});
        if (auto entry = library->function<STATUS()>("NotesEntryPoint"))
            entry();
    }
}

void Runtime::unloadAddIns()
{
    for (const AddIn& addIn : m_addIns) {
        if (auto exit = addIn.library.function<STATUS()>("NotesExitPoint"))
            exit();
    }
    m_addIns.clear();
}

DHANDLE Runtime::add(Object object)
{
    const DHANDLE handle = m_nextHandle++;
    m_objects.emplace(handle, std::move(object));
    return handle;
}

bool Runtime::release(DHANDLE handle)
{
    return m_objects.erase(handle) > 0;
}

Object* Runtime::object(DHANDLE handle)
{
    const auto it = m_objects.find(handle);
    return it == m_objects.end() ? nullptr : &it->second;
}

HEMREGISTRATION Runtime::addHook(const Hook& hook)
{
    const HEMREGISTRATION registration = m_nextRegistration++;
    m_hooks.emplace(registration, hook);
    return registration;
}

bool Runtime::removeHook(HEMREGISTRATION registration)
{
    return m_hooks.erase(registration) > 0;
}

qsizetype wholeCharacters(const QByteArray& text, qsizetype limit)
{
    if (text.size() <= limit)
        return text.size();
    qsizetype end = std::max<qsizetype>(limit, 0);
    // Step back over continuation bytes, so that the cut falls before a lead byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

WORD copyText(const QByteArray& text, char* buffer, WORD size)
{
    if (!buffer || size == 0)
        return 0;
    const qsizetype length = wholeCharacters(text, size - 1);
    std::memcpy(buffer, text.constData(), std::size_t(length));
    buffer[length] = '\0';
    return WORD(length);
}

QByteArray textOf(const char* text, WORD length)
{
    if (!text)
        return {};
    if (length == 0xFFFF)
        return QByteArray(text);
    return QByteArray(text, length);
}

} // namespace notesruntime
