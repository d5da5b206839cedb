#pragma once
#include <string>

#include "AreaData.h"
#include "MoldType.h"
#include "VaskDialog.h"

// The game's dialogs, in one place and one style. Each builder returns a new dialog, not yet opened;
// the caller opens it and listens for "<name>/<button event>". Texts, flags, the device language,
// the mold counts and the notification setting are read when the dialog is built.
//
// A missing picture is logged: without its eye-catch the dialog is built all the same, and a button
// whose frame is missing shows an empty sprite.
class DlgBuilder {
public:
    static constexpr float kAlertWidth = 300;
    static constexpr float kWidth = 316;

    // `title` and `content` are final texts. One OK button, "ok".
    static VaskDialog* makeAlert(const std::string& name, const std::string& title,
                                 const std::string& content);
    // No molds left at a shot: OK ("ok"), and on Japanese devices once stage select has been seen,
    // "ほかのゲーム" ("moregame").
    static VaskDialog* makeNoMoldsAtShoot(const std::string& name);
    // A new mold found: share ("ok") or refuse ("cancel").
    static VaskDialog* makeNewMold(const std::string& name, MoldType* type);
    static VaskDialog* makeNewMoldFirst(const std::string& name, MoldType* type);
    static VaskDialog* makeUnlockArea(const std::string& name, AreaData* area);
    // The tree is empty: the minutes until it is full, OK ("ok"), and while notifications are off a
    // "setting" button.
    static VaskDialog* makeNoMolds(const std::string& name);
    static VaskDialog* makeNotifySetting(const std::string& name);
    static VaskDialog* makeReview(const std::string& name);
    // A developer's sample ("test_dlg"): the eye-catch beside the content. Nothing in the game opens it.
    static VaskDialog* makeTestDlg();
};
