// Formula labels of graphs drawn by the equation engine. The graph folder
// cannot see the equation engine beside it, so the problem folder, which
// sees both, installs this adapter as the graph's formula factory.
#pragma once

// Installs the equation-engine formula factory for graph labels.
void InstallGraphFormulaFactory();
