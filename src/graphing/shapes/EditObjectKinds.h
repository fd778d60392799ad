// The edit-object kinds: the classes selected by the "type" word of an
// "object" element.
#pragma once

#include <QString>
#include <memory>

class IQMXEditObjectOwner;
class TQMXXYGraphEditObject;

// A new edit object of the class that the type word (any case) selects,
// owned by `owner`; nullptr for a word of no edit kind.
std::unique_ptr<TQMXXYGraphEditObject> CreateEditObjectOfType(const QString &typeWord, IQMXEditObjectOwner *owner);
