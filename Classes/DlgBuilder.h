#pragma once
#include <string>

#include "AreaData.h"
#include "VaskDialog.h"

// The game's dialogs in their common style; each call returns a new dialog, not yet opened.
class DlgBuilder {
public:
    static VaskDialog* makeAlert(const std::string& name, const std::string& title,
                                 const std::string& content);
    static VaskDialog* makeUnlockArea(const std::string& name, AreaData* area);
    static VaskDialog* makeReview(const std::string& name);
};
