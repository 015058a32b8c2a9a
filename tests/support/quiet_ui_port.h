#pragma once

#include "core/ui_port.h"

// A base for the tests' ports: every call does nothing until a test port overrides it.
using QuietTestUiPort = QuietUiPort;
