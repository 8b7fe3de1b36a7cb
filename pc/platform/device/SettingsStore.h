// The program's settings, in place of the registry: keys (a registry-style path such as
// "Software\BELLOR.exe\USB") holding named string values, kept in an INI file in the user's
// configuration folder. TESSARO_SETTINGS may name another file (tests use a temporary one). Key
// and value names are escaped, so a device path with its '/' stays one value name. A file that
// cannot be read or written never stops the program: reads give their defaults, writes say false.
#pragma once

#include <string>

namespace device {

class CSettingsStore {
public:
    // The user's store: $TESSARO_SETTINGS, else <configuration folder>/Tessaro/Tessaro.ini.
    CSettingsStore();
    explicit CSettingsStore(const std::string& file);
    ~CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    // False, and the fallback, when the value is missing or the file cannot be read.
    bool HasValue(const std::string& key, const std::string& name) const;
    std::string GetString(const std::string& key, const std::string& name, const std::string& fallback = {}) const;
    // Written through at once, so another program sees it; false when the file could not be written
    // (also one that exists but cannot be read, which is never overwritten).
    bool WriteString(const std::string& key, const std::string& name, const std::string& value);
    bool DeleteValue(const std::string& key, const std::string& name);
    std::string FileName() const;

    // '%', '/' and '\' become %25, %2F and %5C; nothing else changes.
    static std::string Escape(const std::string& name);

private:
    std::string Path(const std::string& key, const std::string& name) const;
    std::string file_;
};

// The file the default store uses.
std::string DefaultSettingsFile();

} // namespace device
