// The start-up of the graphing folder. Each drawn shape's folder under
// graphing/shapes/ registers its own rows in RegisterShapes_<folder>();
// the build writes the list of the folders (ShapeFolders), and
// RegisterShapeFolders calls them all.
#pragma once

#include <QStringList>
#include <span>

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

// A folder under graphing/shapes/ and its RegisterShapes_<folder>().
struct TShapeFolder {
    const char *name;
    void (*registerRows)();
};

// Every folder under graphing/shapes/, in the order of their names
// (written by the build from the folders).
std::span<const TShapeFolder> ShapeFolders();

// Calls each folder's registration in turn and answers the errors: a row
// the shape registry refused, naming its folder and why, and a built-in
// place no folder filled. Called by InitGraphingKinds with every folder,
// which logs each error (ShapeFolderErrors keeps them).
QStringList RegisterShapeFolders(std::span<const TShapeFolder> folders = ShapeFolders());

// The errors of the shape folders' registration at start-up; empty when
// every row has its place.
const QStringList &ShapeFolderErrors();
