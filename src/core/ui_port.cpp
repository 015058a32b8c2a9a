#include "core/ui_port.h"

namespace {
UiPort* g_port = nullptr;
}

UiPort& UiPort::instance()
{
    static UiPort quiet;
    return g_port ? *g_port : quiet;
}

void UiPort::install(UiPort* port)
{
    g_port = port;
}
