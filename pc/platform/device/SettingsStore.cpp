#include "SettingsStore.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>

namespace device {

std::string DefaultSettingsFile()
{
    if (const char* file = std::getenv("TESSARO_SETTINGS"); file && *file)
        return file;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (folder + QStringLiteral("/Tessaro/Tessaro.ini")).toStdString();
}

CSettingsStore::CSettingsStore() : CSettingsStore(DefaultSettingsFile()) {}

CSettingsStore::CSettingsStore(const std::string& file)
    : settings_(std::make_unique<QSettings>(QString::fromStdString(file), QSettings::IniFormat))
{
}

CSettingsStore::~CSettingsStore() = default;

std::string CSettingsStore::Escape(const std::string& name)
{
    std::string out;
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
    return Escape(key) + "/" + Escape(name);
}

bool CSettingsStore::HasValue(const std::string& key, const std::string& name) const
{
    settings_->sync(); // another program may have written meanwhile
    return settings_->contains(QString::fromStdString(Path(key, name)));
}

std::string CSettingsStore::GetString(const std::string& key, const std::string& name, const std::string& fallback) const
{
    settings_->sync();
    const QVariant v = settings_->value(QString::fromStdString(Path(key, name)));
    return v.isValid() ? v.toString().toStdString() : fallback;
}

void CSettingsStore::WriteString(const std::string& key, const std::string& name, const std::string& value)
{
    settings_->setValue(QString::fromStdString(Path(key, name)), QString::fromStdString(value));
    settings_->sync();
}

void CSettingsStore::DeleteValue(const std::string& key, const std::string& name)
{
    settings_->remove(QString::fromStdString(Path(key, name)));
    settings_->sync();
}

std::string CSettingsStore::FileName() const
{
    return settings_->fileName().toStdString();
}

} // namespace device
