// One object that a drawing-grapher answer must consist of ("reqobject"):
// the name that grading rules use for it, the kind of drawn object it
// accepts, and optionally a label and a line style the drawn object must
// have. The student's objects carry no names; grading gives them these.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace xml {
class XmlElement;
}

class IQMXEditObjectOwner;
class TQMXXYGraphEditObject;

// The kinds a required object can ask for: the word of every shape the
// shape registry marks requirable, and "lineorcurve" (a line or either
// curve). SDKindOfWord gives the kind of a word (any case) in lower case;
// a word outside them is "line".
QString SDKindOfWord(const QString &word);
// Every word of a required kind, "line" first.
QStringList SDKindWords();
// The shape words a kind stands for: its own, or for "lineorcurve" the
// line's and both curves'.
QStringList SDKindShapeWords(const QString &kind);

class TQMXSDObject
{
public:
    QString Name;
    QString Kind = QStringLiteral("line");
    bool RequireLabel = false;
    QString Label;
    bool Dashed = false;
    bool ShowPoints = false;

    // Whether a drawn object can take this object's name: its label (when
    // one is required, without regard to case), its class and its line
    // style. A four-point curve asked whether it is a three-point one is
    // tested for inflections, which can raise for a degenerate curve.
    bool Accepts(TQMXXYGraphEditObject &drawn) const;
    // A blank object of the class of the kind ("lineorcurve": a line) named
    // like this one: rule references to the name are checked against it.
    std::unique_ptr<TQMXXYGraphEditObject> CreateStandIn(IQMXEditObjectOwner *owner) const;

    void ReadXml(const xml::XmlElement &element);
    void WriteXml(xml::XmlElement &element) const;
};
