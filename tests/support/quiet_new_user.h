#pragma once

#include "core/app_state.h"
#include "core/settings_store.h"

// A new user's detections that look for nothing: no dial-up connection, and the desktop's own
// opener as the browser. A test overrides what it watches.
class QuietNewUserDetection : public NewUserDetection {
public:
    QString DetectIP(AppState&) override { return QString(); }
    void DetectBrowser(AppState& st) override { st.settings.Browser = QStringLiteral("DEFAULT"); }
};

// The one quiet detection the tests' new users are made with.
inline NewUserDetection& quietNewUser()
{
    static QuietNewUserDetection detection;
    return detection;
}
