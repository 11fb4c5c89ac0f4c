// CRegistry of the editing program and the timeline engine: 8-bit (UTF-8) strings, Open takes the
// root key (see RegistryKey.h).
#pragma once

#include "common/RegistryKey.h"

using CRegistry = common::RegistryKey<common::Utf8Form>;
