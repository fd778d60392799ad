// Rich-text XML read by a standard XML parser (a step of saved work inside
// the review data), written back as text for the rich-text reader.
//
// The rich-text writer keeps a tab or a line end inside text as a character
// reference ("&#9;"), since the rich-text reader takes a literal tab or line
// end in text for a blank, as it does the line breaks and indentation of a
// hand-written file. A standard parser turns the reference into the
// character itself, and writing its tree out as it stands would hand the
// reader a blank where the student typed a tab.
#pragma once

#include "platform/xml/XmlDom.h"

#include <QString>

// The element as XML: the text of an element that holds no element (an
// item's text) keeps its tabs and line ends as character references; text
// between elements (the layout of the file) is written as it is.
QString RichTextXmlOf(const xml::XmlElement &element);
