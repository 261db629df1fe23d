#pragma once
// The five analysis modules, each a menu of its own over the module host.
#include "modules/module_host.h"

namespace kx {

ModuleDefinition formatModule();       // FORMAT, frmKx.tbc
ModuleDefinition searchModule();       // SEARCH, kwkkx.tbc
ModuleDefinition codeModule();         // CODE, cdeKx.TBC
ModuleDefinition alphabetizeModule();  // ALPHABETIZE, alfKx.tbc
ModuleDefinition rankModule();         // RANK, FrqKx.tbc

}  // namespace kx
