#pragma once

#include "support/process.h"
#include "support/wixlpackage.h"

#include <QList>
#include <QMap>
#include <QString>

namespace installertest {

struct Package
{
    QString directory;
    msitest::Product product;
    QString languages = QStringLiteral("1033");
    int megabytes = 1;
    /// Lines that join its section of the configuration.
    QString settings;
};

/// An installer program with a payload: its configuration, texts and the packages that wixl made.
/// `rules` are sections that go before the packages'; `general` lines join GENERAL; `files`
/// join the payload or take the place of its own, by their paths in it.
class SetupProgram
{
public:
    explicit SetupProgram(const QList<Package>& packages, const QString& rules = {},
                          const QString& general = {}, const QMap<QString, QByteArray>& files = {});

    QString path() const { return m_path; }
    QString tree() const { return m_tree; }
    support::Finished run(const QStringList& arguments) const
    {
        return support::run(m_path, arguments);
    }

private:
    void put(const QString& relative, const QByteArray& content) const;

    QString m_tree;
    QString m_path;
};

/// A product of two files, one in a folder of its name.
msitest::Product product(const QString& code, const QString& upgrade, const QString& name);

/// A program that writes its arguments, one a line, into `record`: aside first and then renamed,
/// so that the record never holds only part of them.
QByteArray argumentRecorder(const QString& record);

} // namespace installertest
