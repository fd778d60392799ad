// A rich-text document: its items, the style sheet they refer to, and the
// view settings that travel with it (background, margins, options).
#pragma once

#include "platform/richview/RVData.h"
#include "platform/richview/RVStyle.h"

#include <memory>

namespace rv {

enum class ViewBackgroundStyle { NoBitmap, Stretched, TiledAndScrolled, Tiled, Centered };
enum class CheckpointEventKind { None, AsSectionStart, WhenVisible };
enum class TabNavigation { None, Tab, CtrlTab };

// View options (a set).
enum ViewOption : unsigned {
    // Each value is a bit of its own, so a set is an unsigned with the chosen bits joined by OR.
    voScrollToEnd = 1u << 0, voSingleClick = 1u << 1, voClientTextWidth = 1u << 2, voShowCheckpoints = 1u << 3,
    voShowPageBreaks = 1u << 4, voAutoCopyText = 1u << 5, voAutoCopyUnicodeText = 1u << 6, voAutoCopyRTF = 1u << 7,
    voAutoCopyRVF = 1u << 8, voAutoCopyImage = 1u << 9, voFormatInvalidate = 1u << 10,
    voDblClickSelectsWord = 1u << 11, voRClickDeselects = 1u << 12, voAllowSelection = 1u << 13,
    voTagsArePChars = 1u << 14,
};
// Rich-text-format export options.
enum RtfOption : unsigned {
    rtfSaveStyleSheet = 1u << 0, rtfDuplicateUnicode = 1u << 1, rtfSaveEMFAsWMF = 1u << 2, rtfSaveJpegAsJpeg = 1u << 3,
    rtfSaveBitmapDefault = 1u << 4, rtfSaveEMFDefault = 1u << 5,
};
// Native stream options.
enum RvfOption : unsigned {
    rvfSavePicturesBody = 1u << 0, rvfSaveControlsBody = 1u << 1, rvfUseStyleNames = 1u << 2, rvfSaveTextStyles = 1u << 3,
    rvfSaveParaStyles = 1u << 4, rvfSaveBinary = 1u << 5, rvfSaveBack = 1u << 6, rvfSaveLayout = 1u << 7,
};
// Editor options.
enum EditorOption : unsigned {
    eoClearTagOnStyleApp = 1u << 0, eoCtrlJumps = 1u << 1, eoDoNotWantReturns = 1u << 2, eoWantTabs = 1u << 3,
    eoAutoSwitchLang = 1u << 4,
};

// Plain values with no link to the items. The three sets besides `options` have no helpers here
// and are tested with masks.
struct DocumentOptions {
    ViewBackgroundStyle backgroundStyle = ViewBackgroundStyle::NoBitmap;
    // System colour 5, which toQColor turns into white (0xFFFFFF) whatever the desktop's theme.
    Color color = clWindow;            // background colour
    QImage backgroundBitmap;
    bool hScrollVisible = true, vScrollVisible = true;
    int vSmallStep = 10;               // vertical scroll step in pixels
    int maxTextWidth = 0, minTextWidth = 0; // 0: no limit
    int leftMargin = 5, rightMargin = 5, topMargin = 5, bottomMargin = 5;
    // voTagsArePChars is not among the defaults, so a new document's tagsAreStrings() is false.
    unsigned options = voAllowSelection | voAutoCopyText | voAutoCopyUnicodeText | voAutoCopyRTF | voAutoCopyRVF
        | voAutoCopyImage | voFormatInvalidate | voDblClickSelectsWord | voRClickDeselects;
    CheckpointEventKind cpEventKind = CheckpointEventKind::None;
    BiDiMode biDiMode = BiDiMode::None;
    unsigned rtfOptions = rtfSaveStyleSheet | rtfSaveJpegAsJpeg | rtfSaveBitmapDefault;
    unsigned rvfOptions = rvfSavePicturesBody | rvfSaveControlsBody | rvfSaveTextStyles | rvfSaveParaStyles
        | rvfSaveBack | rvfSaveLayout;
    TabNavigation tabNavigation = TabNavigation::Tab;
    unsigned editorOptions = 0;

    bool has(ViewOption o) const { return options & o; }
    // Touches one bit and keeps the rest: turning voAllowSelection off clears bit 13 alone, and
    // repeating a call changes nothing.
    void set(ViewOption o, bool on) { options = on ? (options | o) : (options & ~unsigned(o)); }
};

// Page layout of printing, in millimetres.
struct PrintLayout {
    // Side margins of 20 leave 170 mm of a sheet 210 mm wide.
    int leftMarginMM = 20, rightMarginMM = 20, topMarginMM = 20, bottomMarginMM = 20;
    int headerYMM = 10, footerYMM = 10;
    bool mirrorMargins = false;
    bool previewCorrection = true;
    bool transparentBackground = false;
};

// Owns its items but may share its style sheet. RVData cannot be copied, so a document can be
// neither copied nor moved and is passed by reference or pointer.
class Document {
public:
    // A null sheet is replaced by a new one, so sheet_ is never null and styles() can dereference
    // it unchecked.
    explicit Document(std::shared_ptr<StyleSheet> sheet = {})
        : sheet_(sheet ? std::move(sheet) : std::make_shared<StyleSheet>()) {}

    RVData &data() { return data_; }
    const RVData &data() const { return data_; }
    // A change made through this reference shows in every document holding the same sheet.
    StyleSheet &styles() { return *sheet_; }
    const StyleSheet &styles() const { return *sheet_; }
    // The sheet may be shared with other documents (the views of one problem).
    std::shared_ptr<StyleSheet> styleSheetPtr() const { return sheet_; }
    // Null is ignored, which keeps sheet_ valid. The old sheet is destroyed here if nobody else
    // holds it, so references got earlier from styles() must not be used afterwards.
    void setStyleSheet(std::shared_ptr<StyleSheet> sheet) { if (sheet) sheet_ = std::move(sheet); }

    // Open to direct writes, which do not move data().changeStamp(); a view comparing stamps will
    // not notice a changed option.
    DocumentOptions options;
    bool tagsAreStrings() const { return options.has(voTagsArePChars); }

private:
    std::shared_ptr<StyleSheet> sheet_;
    RVData data_;
};

} // namespace rv
