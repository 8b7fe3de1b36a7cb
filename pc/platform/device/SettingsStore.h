// The program's settings, in place of the registry: keys (a registry-style path such as
// "Software\BELLOR.exe\USB") holding named string values, kept in an INI file in the user's
// configuration folder. TESSARO_SETTINGS may name another file (tests use a temporary one). Key
// and value names are escaped, so a device path with its '/' stays one value name.
#pragma once

#include <memory>
#include <string>

class QSettings;

namespace device {

class CSettingsStore {
public:
    // The user's store: $TESSARO_SETTINGS, else <configuration folder>/Tessaro/Tessaro.ini.
    CSettingsStore();
    explicit CSettingsStore(const std::string& file);
    ~CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    bool HasValue(const std::string& key, const std::string& name) const;
    std::string GetString(const std::string& key, const std::string& name, const std::string& fallback = {}) const;
    // Written through at once, so another program sees it.
    void WriteString(const std::string& key, const std::string& name, const std::string& value);
    void DeleteValue(const std::string& key, const std::string& name);
    std::string FileName() const;

    // '%', '/' and '\' become %25, %2F and %5C; nothing else changes.
    static std::string Escape(const std::string& name);

private:
    std::string Path(const std::string& key, const std::string& name) const;
    std::unique_ptr<QSettings> settings_;
};

// The file the default store uses.
std::string DefaultSettingsFile();

} // namespace device
