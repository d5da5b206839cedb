#pragma once
#include <string>

#include "MoldType.h"
#include "VaskDialog.h"

// The game's dialogs, each in the common style; the caller opens the dialog and listens to its events.
class DlgBuilder {
public:
    static VaskDialog* makeAlert(const std::string& name, const std::string& title,
                                 const std::string& content);
    static VaskDialog* makeNewMold(const std::string& name, MoldType* type);
    static VaskDialog* makeNewMoldFirst(const std::string& name, MoldType* type);
    static VaskDialog* makeNoMolds(const std::string& name);
    static VaskDialog* makeNotifySetting(const std::string& name);
};
