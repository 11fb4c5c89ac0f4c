// Where the registry's hives live and the process-wide stores over them.
//   HKEY_CURRENT_USER:  $XDG_CONFIG_HOME (else ~/.config)/HomeVideoSuite/user.reg
//   HKEY_LOCAL_MACHINE: <folder of the executable>/../etc/machine.reg, so a build tree
//                       (build/<preset>/bin) has its own build/<preset>/etc
// When SUITE_REGISTRY_DIR is set (tests), both files are in that folder. The locations are fixed
// at the first use of the registry in a process.
#pragma once

#include "registry/RegistryStore.h"

#include <string>

namespace registry {

std::string UserStorePath();
std::string MachineStorePath();
RegistryStore& UserStore();
RegistryStore& MachineStore();
// The folder of the running executable (from /proc/self/exe).
std::string ExecutableFolder();

} // namespace registry
