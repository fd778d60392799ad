// The shared pictures of the player, drawn once with QPainter and kept for
// the process: the feedback banners and praise pictures of the popups, the
// strip of the multiple-choice button faces, the popup-step icons, the
// detour-link picture, and the names of the resource-link kinds.
//
// Answer objects take their button faces from here (ChoicePicture), popup
// steps their icons (PopupIcon), detour links their picture; every picture
// has the size the controls are laid out for.
#pragma once

#include <QImage>
#include <QString>

// Which banner the message popup shows.
enum class TQMXBanner { Wrong, Right, Essay };

// The banner pictures, 400 x 40: a red cross with "Sorry, that's not
// correct.", a green check with "That's right!", or the essay banner.
QImage DrawBanner(TQMXBanner banner);
// The praise pictures, 237 x 120: entries 0..4 a word of praise with a
// check mark, 5 the rounded frame with a check only, 6 "That's right!".
QImage DrawPraise(int index);
// The names of the resource-link kinds: "More Info", "Data Table",
// "Figure", "Graph/Chart", "Reference", "Definition".
int GetResourceKindCount();
QString GetResourceKindName(int index);

class TQMXResources
{
public:
    // The one instance, drawn on first use (GUI thread).
    static const TQMXResources &Instance();

    // ---- the multiple-choice strip: cells of 15 x 15 ----
    static constexpr int ChoiceCellSize = 15;
    enum TChoicePicture {
        cpChosenWrong = 0,     // round, pressed, red cross
        cpRoundUp = 1,         // round, empty: a single choice not chosen
        cpRoundDown = 2,       // round, filled: the chosen single choice
        cpChosenRight = 3,     // round, pressed, green check
        cpRoundDisabled = 4,   // round, grey
        cpRoundDownDisabled = 5,
        cpRoundRevealed = 6,   // round, the correct choice the student missed
        cpBoxUp = 7,           // square, empty: one of several answers, not chosen
        cpBoxDown = 8,         // square, ticked
        cpBoxDisabled = 9,     // square, grey
        cpBoxDownDisabled = 10,
        cpBoxChosenWrong = 11, // square, ticked, red cross
        cpBoxChosenRight = 12, // square, ticked, green check
        cpBoxRevealed = 13,    // square, a correct answer the student missed
        ChoiceCellCount = 14
    };
    const QImage &ChoiceStrip() const { return m_choiceStrip; }
    // One cell; a null image outside the strip.
    QImage ChoicePicture(int index) const;

    // ---- the popup-step icons: cells of 25 x 25, one per resource-link
    // kind but the last (More Info, Data Table, Figure, Graph/Chart,
    // Reference) ----
    static constexpr int PopupIconSize = 25;
    static constexpr int PopupIconCount = 5;
    const QImage &PopupIconStrip() const { return m_popupIcons; }
    QImage PopupIcon(int index) const;

    // ---- the detour-link picture, 87 x 29 ----
    const QImage &DetourLinkPicture() const { return m_detourLink; }

private:
    TQMXResources();
    QImage m_choiceStrip;
    QImage m_popupIcons;
    QImage m_detourLink;
};
