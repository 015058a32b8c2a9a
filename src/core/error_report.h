#pragma once

#include <QString>

// The central error reporter: tells the user, opens the support e-mail and ends the program.
void ErrMess(int errn, const QString& proc);
