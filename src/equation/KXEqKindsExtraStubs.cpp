// Empty stand-ins for the init functions of KXEqKindsExtra.h, so the engine
// links while a family of kinds is absent. Once every family defines its
// function this file should go: a static archive that has already taken a
// weak definition does not replace it by a strong one met later.
#include "equation/KXEqKindsExtra.h"

__attribute__((weak)) void RegisterEqFenceKinds() {}
__attribute__((weak)) void RegisterEqAccentKinds() {}
__attribute__((weak)) void RegisterEqMatrixKinds() {}
__attribute__((weak)) void RegisterEqBigOpKinds() {}
__attribute__((weak)) void RegisterEqArithKinds() {}
