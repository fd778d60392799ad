// The start-up of the graphing folder. Each drawn shape's folder under
// graphing/shapes/ registers its own rows in RegisterShapes_<folder>();
// the build writes RegisterShapeFolders, which calls them all.
#pragma once

// Start-up of the graphing folder, run once by the library's start-up (and by
// the folder's tests) after the problem folder's: registers the drawn
// shapes with the tool core's shape registry, the drawing
// grapher ("sdgrapher") and the XY graph ("xygraph") with the object
// factory, and the graph's tool windows ("interactions", "datagrapher")
// with the problem, and the drawing grapher as the resolver of the XY
// graph's references to drawn objects. Safe to call more than once.
void InitGraphingKinds();

// Registers the format tables of this folder's kinds (GraphingFormats.cpp).
// Called by InitGraphingKinds.
void RegisterGraphingFormats();

// Calls RegisterShapes_<folder>() of every folder under graphing/shapes/
// (written by the build from the folders). Called by InitGraphingKinds.
void RegisterShapeFolders();
