// The format of a kind's element as a table: the attributes it reads with
// the type of their values, and the child elements it reads, each with a
// line of meaning. One table serves two readers: the load checks every
// element of a kind that has a table against it (an attribute or child the
// kind does not read, a value that does not convert, a name that points
// nowhere each become a "[Warning] " line naming the object), and the
// authoring reference is printed from the same tables, so neither can
// drift from what the kind reads.
//
// Each folder registers the tables of its own kinds from its init function,
// as it registers their creators.
#pragma once

#include "problem/QMXObjectKinds.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

namespace xml {
class XmlElement;
}
class TQMXNamedObject;
class TQMXProblem;

// What an attribute's value must be.
enum class TQMXAttrType : std::uint8_t {
    Text,  // any text, taken as it stands
    Bool,  // 1 or 0 (also yes/no, true/false, on/off)
    Int,   // a whole number ("$" and hex digits allowed)
    Real,  // a number with "." as decimal separator
    Expr,  // an expression of the problem's variables ("~name"), evaluated later
    Color, // a colour identifier ("clRed") or "$00BBGGRR"
    Word,  // one of the words listed in Words
    Name,  // the name of another object of the problem
};

struct TQMXAttrFormat {
    const char *Name;
    TQMXAttrType Type;
    const char *Meaning;
    // Word: the accepted words, separated by "|", compared without case;
    // the first is the default. Name: the tags of the kinds it may name.
    const char *Words = nullptr;
    // What a value that does not fit does, when not the usual ("it is
    // ignored", "the first word is used").
    const char *Otherwise = nullptr;
    // The value names one of several sibling elements of the same tag, so
    // no two of them may have it (compared without case).
    bool Unique = false;
    // A further check of the kind's own, run once every object is read:
    // answers the end of a warning about the value ("names no plot <x>"),
    // or an empty text when the value is right.
    QString (*Check)(TQMXNamedObject &object, const QString &value) = nullptr;
    // Word: the accepted words when a registry of the folder holds them
    // (the drawn shapes), asked each time in place of Words.
    QStringList (*WordList)() = nullptr;
};

// The accepted words of a Word attribute (the first is the default).
QStringList AttrWords(const TQMXAttrFormat &format);

struct TQMXElementFormat {
    const char *Tag;
    const char *Meaning;
    std::span<const TQMXAttrFormat> Attributes = {};
    std::span<const TQMXElementFormat *const> Children = {};
    // Attributes and children shared with other kinds (the answer objects'
    // solutions and messages), listed once under their own heading.
    const TQMXElementFormat *Base = nullptr;
    // Its contents are read by another reader (a message, rich text, an
    // expression) and are not checked here.
    bool Open = false;
    // The table lists only part of what the element reads: what it lists is
    // checked and documented, what it does not list is left alone.
    bool Partial = false;
    // The element's reader names a child element it does not know itself,
    // so the check leaves unlisted children to it (attributes are checked).
    bool ChildrenNamedByReader = false;
};

struct TQMXKindFormat {
    TQMXObjectKind Kind;
    const char *Title; // how the warnings name an object of the kind ("Essay")
    const TQMXElementFormat *Element;
};

// The attributes every named object reads ("name", "comments", "common",
// "points").
extern const TQMXElementFormat kNamedObjectFormat;
// An answer object: the named object's attributes, "maxtries", and the
// solutions and messages every answer object reads.
extern const TQMXElementFormat kAnswerObjectFormat;
// A feedback message element: "cw", "ch", its <display step> steps and an
// <expr> condition (a wrong message only).
extern const TQMXElementFormat kMessageFormat;

// Rich text as a step holds it: <rvxml>, its <document> and the items of
// the document (text runs, controls, pictures, tables, symbols).
extern const TQMXElementFormat kRichTextFormat;

// The problem document around the objects: its sections, windows, steps,
// layout, styles and meta values.
extern const TQMXElementFormat kDocumentFormat;

// Registers (or replaces) the table of a kind; the table must outlive the
// program (a static). Called from the folders' init functions.
void RegisterKindFormat(const TQMXKindFormat &format);
// The registered table of a kind, or nullptr.
const TQMXKindFormat *KindFormat(TQMXObjectKind kind);

// Checks an object's element against its kind's table and warns through
// the object of: an attribute or child element the table does not list
// (with the nearest listed name when one is close), a value that is not of
// the attribute's type, and an expression or name that names no object of
// the problem. Runs once every object of the problem is read. Nothing
// happens for a kind without a table.
void CheckKindFormat(TQMXNamedObject &object, const xml::XmlElement &element);

// How the load's warnings name an object: its kind's title and its name,
// "Number line <NL1>: " (the tag in place of a title the kind lacks).
QString ObjectWarningHead(const TQMXNamedObject &object);

// Checks the document's own elements (all but the objects, which are
// checked by kind) against kDocumentFormat and warns through the problem.
void CheckDocumentFormat(TQMXProblem &problem, const xml::XmlElement &root);

// Registers the tables of the problem folder's own kinds (the variable, the
// array, the math image). Called by InitProblemObjectKinds.
void RegisterProblemFormats();

// A warning about a yes/no value that is none: `said` ("notest=\"yess\"")
// and what the reader does instead (by default "it reads as 0").
QString NotYesOrNo(const QString &said, const char *otherwise = nullptr);

// The listed name nearest to `name` when one is a likely misspelling of it
// (a small edit distance), else an empty text.
QString NearestName(const QString &name, const QStringList &names);

// The reference of every registered table as Markdown, in the order of the
// kinds: one section per kind with its attributes and children.
QString KindFormatReference();
