#pragma once

#include <QStringList>

// The places where programs are installed on this system: PATH, the usual bin folders, /opt,
// snap and flatpak exports, and ~/.local/bin. Folders that do not exist are left out.
QStringList programSearchRoots();

// The provider list of the wizard (PutConxions): an item "<name> dialer @ <path>" for each
// dialer program found in roots, in root order, then the default dial-up item. Unreadable
// folders add nothing.
QStringList findDialers(const QStringList& roots);
