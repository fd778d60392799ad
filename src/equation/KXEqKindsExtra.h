// Init functions of the node kinds built in their own files: fences, bars
// and accents, matrices and tables, large operators, arithmetic layouts.
// Each registers its kinds (and entities) with TKXEqRegistry::Instance();
// the registry calls them in this order when it is first used.
#pragma once

void RegisterEqFenceKinds();
void RegisterEqAccentKinds();
void RegisterEqMatrixKinds();
void RegisterEqBigOpKinds();
void RegisterEqArithKinds();
