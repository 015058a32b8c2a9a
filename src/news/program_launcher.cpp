/*
 * The chosen path waits in progPath until it is appended; removal goes by the selected index.
 */
#include "news/program_launcher.h"

void ProgramLauncherPanel::SelProgr_Click(const QString& chosen)
{
    if (chosen == QLatin1String("cancel"))
        return;
    progPath = chosen;
}

void ProgramLauncherPanel::AddProg_Click()
{
    ProgList.append(progPath);
}

void ProgramLauncherPanel::RemProg_Click()
{
    if (selected < 0 || selected >= ProgList.size())
        return;
    ProgList.removeAt(selected);
    // The index may now name the next entry, so a repeated click removes nothing.
    selected = -1;
}
