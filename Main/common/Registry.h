// CRegistry of the main program and the cover program: UTF-16 strings, keys under
// HKEY_CURRENT_USER (see RegistryKey.h).
#pragma once

#include "common/RegistryKey.h"

using CRegistry = common::RegistryKey<common::Utf16Form>;
