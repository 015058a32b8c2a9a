#pragma once

#include "platform/shell_open.h"

#include <QList>
#include <QUrl>

#include <functional>

// Takes the place of the desktop's opener for its lifetime: records every address instead of
// opening it, and answers `result`.
class RecordingOpener final : public ShellOpen::Opener {
public:
    RecordingOpener() { ShellOpen::install(this); }
    ~RecordingOpener() override { ShellOpen::install(nullptr); }
    bool open(const QUrl& url) override
    {
        urls.append(url);
        if (onOpen)
            onOpen();
        return result;
    }

    QList<QUrl> urls;
    bool result = true;
    std::function<void()> onOpen;
};
