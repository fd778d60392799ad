// Start-up of the figure folder: registers the "figure" object kind with
// the object factory. Called once by the library's start-up (and by the
// folder's tests); safe to call more than once.
#pragma once

void InitFigureKinds();

// Registers the figure's format table. Called by InitFigureKinds.
void RegisterFigureFormats();
