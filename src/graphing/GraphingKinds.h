// The kinds of the graphing folder: the edit-object classes selected by the
// "type" word of an "object" element, and the folder's start-up hook.
#pragma once

#include <QString>
#include <memory>

class IQMXEditObjectOwner;
class TQMXXYGraphEditObject;

// A new edit object of the class that the type word (any case) selects,
// owned by `owner`; nullptr for a word of no edit kind.
std::unique_ptr<TQMXXYGraphEditObject> CreateEditObjectOfType(const QString &typeWord, IQMXEditObjectOwner *owner);

// Start-up of the graphing folder, run once by the library's start-up (and by
// the folder's tests) after the problem folder's: registers the drawing
// grapher ("sdgrapher") and the XY graph ("xygraph") with the object
// factory, and the graph's tool windows ("interactions", "datagrapher")
// with the problem. The edit kinds are fixed in the table behind
// `CreateEditObjectOfType`. Safe to call more than once.
void InitGraphingKinds();

// Registers the format tables of this folder's kinds (GraphingFormats.cpp).
// Called by InitGraphingKinds.
void RegisterGraphingFormats();
