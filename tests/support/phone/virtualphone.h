#pragma once

#include <QJsonArray>
#include <QMap>
#include <QStringList>

namespace support {

/// A virtual phone in the test's own root, made and plugged in by the constructor and removed by
/// the destructor. Everything is done by running vphone, as another process would; a run that
/// fails, fails the test. A test lists `support_phone` under DEPS, which also builds the phone.
class VirtualPhone
{
public:
    /// With a serial number of its own. `options` are those of "vphone create".
    explicit VirtualPhone(const QStringList& options = {});
    VirtualPhone(const QString& serial, const QStringList& options);
    /// The phone of that serial that another process made and removes: neither made, plugged in
    /// nor removed here.
    static VirtualPhone existing(const QString& serial);
    ~VirtualPhone();
    Q_DISABLE_COPY_MOVE(VirtualPhone)

    const QString& serial() const { return m_serial; }
    /// For the layer's functions.
    const char16_t* wideSerial() const;

    /// "vphone COMMAND SERIAL ARGUMENTS"; answers what it printed.
    QByteArray run(const QString& command, const QStringList& arguments = {}) const;

    void plug() const;
    void unplug() const;
    void select() const;
    /// See "vphone set --help": `set({"limit", "groups", "3"})`.
    void set(const QStringList& setting) const;

    void seed(int contacts, int messages = 0, int events = 0) const;
    void deliver(const QString& from, const QString& text) const;
    /// Whether the phone took the files; a refusal fails the test with the phone's reason.
    bool importFiles(const QStringList& paths) const;
    /// `suffix` is "vcf", "vcs", "vmg" or "mms".
    void importData(const QString& suffix, const QByteArray& contents) const;

    /// See "vphone fault --help": `fault({"slow", "20"})`.
    void fault(const QStringList& fault) const;
    /// The `nth` call of the function from now, or with 0 every call, answers `code`.
    void failCall(const QString& function, std::int32_t code, int nth = 0) const;
    /// The `nth` item of the next commit, or with 0 every item, fails with `code`.
    void failItem(std::int32_t code, int nth = 0) const;
    void clearFaults() const;

    /// "contacts", "groups", "calendar", "messages", "calls", "memories" or "handles".
    QJsonArray dump(const QString& what) const;
    qsizetype openHandleCount() const;

    /// Where a path of the phone, such as `E:\Videos\a.mp4`, lies on the PC. Case matters here.
    QString pcPath(const QString& phonePath) const;
    /// Makes the folders on the way.
    void putFile(const QString& phonePath, const QByteArray& contents) const;
    /// Empty when there is no such file.
    QByteArray fileContents(const QString& phonePath) const;

private:
    /// "vphone COMMAND SERIAL ARGUMENTS", failing the test where it fails; whether it succeeded.
    bool runChecked(const QString& command, const QStringList& arguments,
                    QByteArray* output = nullptr) const;

    struct Existing
    {
        QString serial;
    };
    explicit VirtualPhone(Existing existing);

    QString m_serial;
    bool m_owned = true;
    mutable QMap<QString, QString> m_memoryFolders;
};

} // namespace support
