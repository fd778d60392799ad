// One choice of a multiple choice: its content as a rich-text document
// (root "rvxml"), whether it is a correct choice, whether it keeps its
// place when the choices are shuffled, whether the student chose it (with
// several answers allowed), and the message shown when it is chosen (or,
// for the correct choice, when the answer is right).
#pragma once

#include "platform/xml/XmlDom.h"
#include "problem/QMXMessage.h"

#include <QString>

class TQMXMultChoice;

class TQMXMCAnswer
{
public:
    explicit TQMXMCAnswer(TQMXMultChoice *owner);
    TQMXMCAnswer(const TQMXMCAnswer &) = delete;
    TQMXMCAnswer &operator=(const TQMXMCAnswer &) = delete;

    TQMXMultChoice *Owner() const { return m_owner; }

    QString Text;       // rich-text XML document, root "rvxml"; may be empty
    bool Fixed = false; // "fixed"
    bool Correct = false; // "correct"
    bool Chosen = false;  // chosen (several answers allowed)
    TQMXMessage Message;  // child "msg"

    // Reads an "answer" element: "correct", "fixed", the "rvxml" child kept
    // as text, the "msg" child.
    void ReadXml(const xml::XmlElement &element);
    void WriteXml(xml::XmlElement &element) const;

    // The content as rich-text XML that continues the current line: the
    // children of the "document" element, the first with br="0", without the
    // "rvxml" and "document" wrappers. Empty for any other shape.
    QString ContentXml() const;

private:
    TQMXMultChoice *m_owner;
};
