// One decoration over, under or across one argument row: bars and double
// bars, arrows (under) and rays (over), braces over or under, an arc, a
// slash, the accents hat, tilde, acute stroke, umlaut and dot, and the
// repeating-decimal bar. The node widens itself where an arrow needs room,
// centres the row and draws the decoration with lines, shapes or a glyph.
#pragma once

#include "equation/KXEqComposite.h"

class TKXEqBAR : public TKXEqComposite
{
public:
    enum Kind : quint8 {
        OverBar = 1, UndrBar, OvDbBar, UndDbBar,
        ArrowL, ArrowR, ArrowDb, RayL, RayR, RayDb,
        OverBrc, UndrBrc, Arc, Slash, Hat, Tilde, Accent, Umlaut, Rep, SiDot
    };
    explicit TKXEqBAR(int kind = OverBar);

    KXEQ_DRAWN_KIND(TKXEqBAR)

    int Kind() const { return m_kind; }
    // "overbar", "undrbar", ...; the command is the name in upper case.
    static const char *NameOf(int kind);

private:
    quint8 m_kind;
};
