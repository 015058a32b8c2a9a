#pragma once

#include <QString>
#include <QVariant>

// The settings files of the program folder: "news.ini" (the settings line), "sv.ini" (the
// binary record) and the list files.
bool CreateUser();
void SaveChanges();
void LoaderVar();
void AlertReset();
bool ReturnFalseTrue(const QVariant& var);
bool CheckFile(const QString& f);
