#include "glimmet/settings/xmlsettingshandler.h"

#include "glimmet/files/phonefolders.h"
#include "phone/info/ketlreaders.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace glimmet {

namespace {

const QString kFileName = u"Settings.xml"_qs;
const QString kRoot = u"UISettings"_qs;
const QString kVersion = u"Version"_qs;
const QString kCurrentVersion = u"1.0"_qs;
const QString kValues = u"GeneralSettings"_qs;
const QString kX = u"x"_qs;
const QString kY = u"y"_qs;
const QString kPreviousPhone = u"PreviousPhone"_qs;
const QString kHideWelcome = u"HideWelcome"_qs;
const QString kTargetStructure = u"TargetStructure"_qs;
const QString kViewer = u"Viewer"_qs;
const QString kLatestBackup = u"LatestBackup"_qs;
const QString kOn = u"1"_qs;
const QString kOff = u"0"_qs;

/// Day 0 of an automation date.
const QDate kAutomationEpoch(1899, 12, 30);

const std::array<QString, 4> kStructureWords = {u"none"_qs, u"transfer"_qs, u"shooting"_qs,
                                                u"shootingMonthly"_qs};
const std::array<QString, 6> kViewerWords = {u"none"_qs, u"user"_qs,  u"mp"_qs,
                                             u"wmp"_qs,  u"irfan"_qs, u"exp"_qs};

template<std::size_t N>
int numberOf(const std::array<QString, N>& words, const QString& word)
{
    const auto found = std::find(words.begin(), words.end(), word);
    return found == words.end() ? 0 : int(found - words.begin());
}

template<std::size_t N>
QString wordOf(const std::array<QString, N>& words, int number)
{
    return number >= 0 && std::size_t(number) < N ? words[std::size_t(number)] : words[0];
}

} // namespace

int leadingInteger(const QString& text)
{
    qsizetype index = 0;
    while (index < text.size()
           && (text[index] == u' ' || (text[index] >= u'\t' && text[index] <= u'\r')))
        ++index;
    bool negative = false;
    if (index < text.size() && (text[index] == u'+' || text[index] == u'-'))
        negative = text[index++] == u'-';
    qint64 value = 0;
    for (; index < text.size() && text[index] >= u'0' && text[index] <= u'9'; ++index)
        value = std::min<qint64>(value * 10 + (text[index].unicode() - u'0'), qint64(INT_MAX) + 1);
    value = negative ? -value : value;
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

CXMLSettingsHandler::CXMLSettingsHandler(const QString& manufacturer)
    : m_baseFolder(glimmetBaseFolder(manufacturer))
{}

QString CXMLSettingsHandler::UIManufacturer()
{
    phone::CKetl2InfoReader reader;
    if (reader.ReadKetl(nullptr) != 0)
        return {};
    const char16_t* name = reader.GetUIManufacturer();
    return name ? QString::fromUtf16(name) : QString();
}

int CXMLSettingsHandler::InitGeneral()
{
    Release();
    m_general = std::make_unique<CXMLParser>();
    return m_general->Init() ? 1 : 0;
}

int CXMLSettingsHandler::LoadGeneral()
{
    if (!m_general)
        return 0;
    bool built = false;
    return open(*m_general, generalFile(), &built) || built ? 1 : 0;
}

int CXMLSettingsHandler::SaveGeneral()
{
    if (!m_general || (!m_baseFolder.isEmpty() && !CreateFolder(m_baseFolder)))
        return 0;
    return m_general->Save(generalFile()) ? 1 : 0;
}

int CXMLSettingsHandler::InitPhone()
{
    m_phone = std::make_unique<CXMLParser>();
    return m_phone->Init() ? 1 : 0;
}

bool CXMLSettingsHandler::LoadPhone(const QString& phoneFolderName)
{
    const QString folder = phoneFolder(phoneFolderName);
    if (folder.isEmpty() || !m_phone)
        return false;
    CreateFolder(folder);
    return open(*m_phone, folder + kFileName);
}

int CXMLSettingsHandler::SavePhone(const QString& phoneFolderName)
{
    const QString folder = phoneFolder(phoneFolderName);
    if (folder.isEmpty() || !m_phone || !CreateFolder(folder))
        return 0;
    return m_phone->Save(folder + kFileName) ? 1 : 0;
}

void CXMLSettingsHandler::Release()
{
    m_general.reset();
    m_phone.reset();
}

bool CXMLSettingsHandler::CreateFolder(const QString& path)
{
    return QFileInfo(path).isDir() || QDir().mkdir(path);
}

bool CXMLSettingsHandler::GetWindowPosition(int& x, int& y) const
{
    if (!m_general)
        return false;
    const QString left = m_general->GetAttribute(kValues, kX);
    const QString top = m_general->GetAttribute(kValues, kY);
    if (!left.isNull())
        x = leadingInteger(left);
    if (!top.isNull())
        y = leadingInteger(top);
    return !left.isNull() && !top.isNull();
}

void CXMLSettingsHandler::SetWindowPosition(int x, int y)
{
    if (!m_general)
        return;
    m_general->SetAttribute(kValues, kX, QString::number(x));
    m_general->SetAttribute(kValues, kY, QString::number(y));
}

bool CXMLSettingsHandler::GetPreviousPhone(QString& serial) const
{
    const QString value = m_general ? m_general->GetAttribute(kValues, kPreviousPhone) : QString();
    if (value.isEmpty())
        return false;
    serial = value;
    return true;
}

void CXMLSettingsHandler::SetPreviousPhone(const QString& serial)
{
    if (m_general)
        m_general->SetAttribute(kValues, kPreviousPhone, serial);
}

bool CXMLSettingsHandler::GetHideWelcome() const
{
    return m_general && IsFlagSet(kValues, kHideWelcome, *m_general);
}

void CXMLSettingsHandler::SetHideWelcome(bool hide)
{
    if (m_general)
        SetFlag(kValues, kHideWelcome, hide, *m_general);
}

void CXMLSettingsHandler::GetTargetStructure(int& structure) const
{
    const QString word = phoneText(kTargetStructure);
    if (!word.isNull())
        structure = numberOf(kStructureWords, word);
}

void CXMLSettingsHandler::SetTargetStructure(int structure)
{
    setPhoneText(kTargetStructure, wordOf(kStructureWords, structure));
}

void CXMLSettingsHandler::GetViewer(int& viewer, QString& program) const
{
    program.clear();
    const QString word = phoneText(kViewer);
    if (!word.isNull())
        viewer = numberOf(kViewerWords, word);
}

void CXMLSettingsHandler::SetViewer(int viewer)
{
    setPhoneText(kViewer, wordOf(kViewerWords, viewer));
}

bool CXMLSettingsHandler::GetLatestBackup(QDate& date) const
{
    const QString days = phoneText(kLatestBackup);
    if (days.isNull())
        return false;
    date = kAutomationEpoch.addDays(leadingInteger(days));
    return true;
}

void CXMLSettingsHandler::SetLatestBackup(const QDate& date)
{
    setPhoneText(kLatestBackup, QString::number(kAutomationEpoch.daysTo(date)));
}

bool CXMLSettingsHandler::IsFlagSet(const QString& element, const QString& attribute,
                                    const CXMLParser& document)
{
    return document.GetAttribute(element, attribute) == kOn;
}

bool CXMLSettingsHandler::SetFlag(const QString& element, const QString& attribute, bool flag,
                                  CXMLParser& document)
{
    return document.SetAttribute(element, attribute, flag ? kOn : kOff);
}

bool CXMLSettingsHandler::IsKeyedFlagSet(const QString& element, const QString& keyAttribute,
                                         const QString& key, const QString& attribute,
                                         const CXMLParser& document)
{
    return document.GetKeyedAttribute(element, keyAttribute, key, attribute) == kOn;
}

bool CXMLSettingsHandler::SetKeyedFlag(const QString& element, const QString& keyAttribute,
                                       const QString& key, const QString& attribute, bool flag,
                                       CXMLParser& document)
{
    return document.SetKeyedAttribute(element, keyAttribute, key, attribute, flag ? kOn : kOff);
}

bool CXMLSettingsHandler::SetKeyedValue(const QString& parent, const QString& element,
                                        const QString& keyAttribute, const QString& key,
                                        const QString& attribute, const QString& value,
                                        CXMLParser& document)
{
    if (document.SetKeyedAttribute(element, keyAttribute, key, attribute, value))
        return true;
    return document.AddKeyedElement(parent, element, keyAttribute, key)
           && document.SetKeyedAttribute(element, keyAttribute, key, attribute, value);
}

QString CXMLSettingsHandler::generalFile() const
{
    return m_baseFolder + kFileName;
}

QString CXMLSettingsHandler::phoneFolder(const QString& name) const
{
    if (!isSafeFolderName(name))
        return {};
    return m_baseFolder + name + u'/';
}

bool CXMLSettingsHandler::open(CXMLParser& document, const QString& path, bool* built)
{
    if (QFileInfo(path).isFile() && document.Load(path)
        && document.GetAttribute(kRoot, kVersion).compare(kCurrentVersion, Qt::CaseInsensitive)
               == 0)
        return true;
    const bool complete = buildNew(document);
    if (built)
        *built = complete;
    return false;
}

bool CXMLSettingsHandler::buildNew(CXMLParser& document)
{
    return document.Init() && document.AddDeclaration() && document.CreateRoot(kRoot)
           && document.SetAttribute(kRoot, kVersion, kCurrentVersion)
           && document.AddElement(kRoot, kValues);
}

bool CXMLSettingsHandler::phoneFlag(QStringView attribute) const
{
    return m_phone && IsFlagSet(kValues, attribute.toString(), *m_phone);
}

void CXMLSettingsHandler::setPhoneFlag(QStringView attribute, bool on)
{
    if (m_phone)
        SetFlag(kValues, attribute.toString(), on, *m_phone);
}

QString CXMLSettingsHandler::phoneText(QStringView attribute) const
{
    return m_phone ? m_phone->GetAttribute(kValues, attribute.toString()) : QString();
}

void CXMLSettingsHandler::setPhoneText(QStringView attribute, const QString& text)
{
    if (m_phone)
        m_phone->SetAttribute(kValues, attribute.toString(), text);
}

} // namespace glimmet
