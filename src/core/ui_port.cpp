/*
 * Hands callers the installed port, or one shared quiet port while none is installed.
 */
#include "core/ui_port.h"

namespace {

UiPort* g_port = nullptr;

}

UiPort& UiPort::instance()
{
    static QuietUiPort quiet;
    return g_port ? *g_port : quiet;
}

void UiPort::install(UiPort* port)
{
    g_port = port;
}

bool UiPort::installed()
{
    return g_port != nullptr;
}
