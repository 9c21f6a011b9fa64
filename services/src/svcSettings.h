// Settings of the services library, kept outside its code.
//
// The settings file is a Windows-1252 INI file at the path of the setting
// M817_SVC_SETTINGS, by default ~/.config/m817/TORVALEN_SVC.ini.  Section
// [Sello], key Clave: the default key of the file seal, at most 64
// characters (quote it to keep leading blanks).  A missing file or key gives
// the empty default key: seals then carry no key block.
#pragma once

#include <string>

namespace svc {

// The settings file's path, from the setting; "" when neither it nor HOME is set.
std::string settingsPath();

// The default key in a settings file; "" when the file or the key is missing.
std::u16string readDefaultKey(const std::string& path);

// The default key, read from the settings file once per process.
const std::u16string& defaultKey();

}  // namespace svc
