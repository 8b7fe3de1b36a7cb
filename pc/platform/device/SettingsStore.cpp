/*
 * Keeps named strings in an INI file and opens that file afresh for each read, write or removal.
 * Such a call joins the escaped key and name into one settings path, opens a StoreFile on the
 * stored file name and checks its status before touching a value. A change then goes out through
 * Commit, whose status becomes the result. The file name is the only state a store holds, so
 * nothing read earlier is reused by a later call.
 */
#include "SettingsStore.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>

namespace device {

namespace {

// A fresh view of the file for each access: QSettings keeps its first error for the life of the
// object, so only a new one tells whether this access worked. Opening reads the file again when it
// changed (another program's marker).
class StoreFile {
public:
    explicit StoreFile(const std::string& file) : settings_(QString::fromStdString(file), QSettings::IniFormat)
    {
        // Settles the status before first use, so Fine() can stop a write on a file that did not
        // load.
        settings_.sync();
    }
    QSettings* operator->() { return &settings_; }
    bool Fine() const { return settings_.status() == QSettings::NoError; }
    bool Commit()
    {
        // setValue and remove only change the copy in memory; this sync writes it out and leaves
        // any failure in the status.
        settings_.sync();
        return Fine();
    }

private:
    QSettings settings_;
};

} // namespace

std::string DefaultSettingsFile()
{
    // A variable set to nothing counts as unset and gives the default path.
    if (const char* file = std::getenv("TESSARO_SETTINGS"); file && *file)
        return file;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (folder + QStringLiteral("/Tessaro/Tessaro.ini")).toStdString();
}

CSettingsStore::CSettingsStore() : CSettingsStore(DefaultSettingsFile()) {}

CSettingsStore::CSettingsStore(const std::string& file) : file_(file) {}

CSettingsStore::~CSettingsStore() = default;

std::string CSettingsStore::Escape(const std::string& name)
{
    std::string out;
    // One pass over the input, so the '%' of an inserted code is not escaped again: "a/b%" becomes
    // "a%2Fb%25".
    for (char c : name) {
        if (c == '%')
            out += "%25";
        else if (c == '/')
            out += "%2F";
        else if (c == '\\')
            out += "%5C";
        else
            out += c;
    }
    return out;
}

std::string CSettingsStore::Path(const std::string& key, const std::string& name) const
{
    // QSettings splits at '/', and this is the only one left unescaped: key "A\B" with name "x/y"
    // gives "A%5CB/x%2Fy", one group and one value.
    return Escape(key) + "/" + Escape(name);
}

bool CSettingsStore::HasValue(const std::string& key, const std::string& name) const
{
    StoreFile f(file_);
    return f.Fine() && f->contains(QString::fromStdString(Path(key, name)));
}

std::string CSettingsStore::GetString(const std::string& key, const std::string& name, const std::string& fallback) const
{
    StoreFile f(file_);
    if (!f.Fine()) return fallback;
    const QVariant v = f->value(QString::fromStdString(Path(key, name)));
    // Only a missing value is invalid; a stored empty string is returned as it is, not replaced by
    // the fallback.
    return v.isValid() ? v.toString().toStdString() : fallback;
}

bool CSettingsStore::WriteString(const std::string& key, const std::string& name, const std::string& value)
{
    StoreFile f(file_);
    if (!f.Fine()) return false;
    f->setValue(QString::fromStdString(Path(key, name)), QString::fromStdString(value));
    return f.Commit();
}

bool CSettingsStore::DeleteValue(const std::string& key, const std::string& name)
{
    StoreFile f(file_);
    if (!f.Fine()) return false;
    // Removing a name that is not there is no error, so true means the file is in order, not that
    // a value existed.
    f->remove(QString::fromStdString(Path(key, name)));
    return f.Commit();
}

std::string CSettingsStore::FileName() const
{
    return QSettings(QString::fromStdString(file_), QSettings::IniFormat).fileName().toStdString();
}

} // namespace device
