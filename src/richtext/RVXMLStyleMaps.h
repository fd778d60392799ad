// The "style" section of rich-text XML: the text, paragraph and list styles
// of a view's style sheet, and how a loaded section is applied to the sheet
// (ignored, replacing it, merged into it, or mapped onto its nearest styles).
#pragma once

#include "platform/richview/RVStyle.h"
#include "richtext/RVXMLBase.h"
#include "richtext/RVXMLItems.h"

#include <vector>

enum TStyleLoadingMode { slmIgnore, slmReplace, slmMerge, slmMap };

struct TRVXMLStyleMaps {
    std::vector<int> Text, Para, List;
};

// Applies the section (or notes its absence) and fills the maps: entry n of a
// map is the number, in the sheet, of the style the content calls n.
void ReadStyleSection(const TXMLTag *style, rv::StyleSheet &sheet, TStyleLoadingMode mode, TRVXMLStyleMaps &maps,
                      const TRVXMLFiles &files = {}, QStringList *warnings = nullptr);
// Writes the whole sheet into an empty "style" element.
void WriteStyleSection(TXMLTag &style, const rv::StyleSheet &sheet, bool saveStyleNames, bool saveImgToFiles,
                       const QString &baseFilePath = QString());

void ReadTextStyle(const TXMLTag &node, rv::TextStyle &style);
void WriteTextStyle(TXMLTag &node, const rv::TextStyle &style, bool saveStyleNames);
void ReadParaStyle(const TXMLTag &node, rv::ParaStyle &style);
void WriteParaStyle(TXMLTag &node, const rv::ParaStyle &style, bool saveStyleNames);
void ReadListStyle(const TXMLTag &node, rv::ListStyle &style, const TRVXMLFiles &files);
void WriteListStyle(TXMLTag &node, const rv::ListStyle &style, bool saveStyleNames, bool saveImgToFiles,
                    const QString &baseFilePath);
void ReadListLevel(const TXMLTag &node, rv::ListLevel &level, const TRVXMLFiles &files);
void WriteListLevel(TXMLTag &node, const rv::ListLevel &level, bool saveImgToFiles, const QString &baseFilePath);
