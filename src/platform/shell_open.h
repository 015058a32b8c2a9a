#pragma once

#include <QString>
#include <QUrl>

// Opens an address with the desktop's default handler (browser, mail composer, file viewer).
// Only http, https, mailto and file addresses are opened; anything else is refused, so a
// text from a file or a page can never start an arbitrary handler.
namespace ShellOpen {

class Opener {
public:
    virtual ~Opener() = default;
    virtual bool open(const QUrl& url) = 0; // false when it could not be opened
};

// http and https addresses with a host, mailto, and local file addresses.
bool isAllowed(const QUrl& url);
// False when the address is refused or the desktop could not open it.
bool open(const QUrl& url);

// What to tell the person when open() failed: which kind of program could not be started, and
// the address as they can use it themselves (a file's path, an e-mail address).
QString failureText(const QUrl& url);

// Tests install an opener that records; nullptr restores the desktop's.
void install(Opener* opener);

}
