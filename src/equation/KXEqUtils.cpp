#include "equation/KXEqUtils.h"

#include <array>
#include <unordered_map>

bool IsEqBracketChar(QChar c)
{
    return QStringView(u"()[]{}").contains(c);
}

bool IsEqTextChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'$' || u == u',' || u == u'.' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')
           || (u >= u'a' && u <= u'z') || u == u'~' || u == 0x20AC || u == 0x00A3 || u == 0x00A5;
}

bool FindEqOpChar(QChar c, int &code)
{
    switch (c.unicode()) {
    case u'+': code = 2; return true;
    case u'-': code = 3; return true;
    case u'*': code = 4; return true;
    case u'/': code = 5; return true;
    case u'=': code = 6; return true;
    case u'^': code = 7; return true;
    case u'<': code = 8; return true;
    case u'>': code = 9; return true;
    default: code = 0; return false;
    }
}

const QString &EqCharText(QChar c)
{
    // Equations are laid out and painted on the UI thread only. Latin-1 in
    // a table, the rest (Greek, operators, private-use Symbol codes) in a
    // map that grows with the characters in use, at most one entry each.
    static const std::array<QString, 256> latin1 = [] {
        std::array<QString, 256> t;
        for (int i = 1; i < 256; ++i)
            t[size_t(i)] = QString(QChar(i));
        return t;
    }();
    if (c.unicode() < 256)
        return latin1[c.unicode()];
    static std::unordered_map<char16_t, QString> others;
    auto it = others.find(c.unicode());
    if (it == others.end())
        it = others.emplace(c.unicode(), QString(c)).first;
    return it->second;
}

QSize EqTextExtent(const FontValue &font, const QString &text)
{
    return TextMetrics::extent(font, text);
}

QSize EqTextExtentW(const FontValue &font, const QString &text)
{
    return TextMetrics::extent(font, text);
}

int EqEmWidth(const FontValue &font)
{
    return TextMetrics::emWidth(font);
}

QString EscapeEqText(const QString &text)
{
    // ";" and "_" are syntax of the language too (argument separators and
    // subscripts), so they are escaped as well: every text written reads back.
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (QStringView(u"&@\\^{};_").contains(c))
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

void AddDefaultEqFunctions(QStringList &list)
{
    static const char *const kWords[] = {
        "abs",   "sin",    "cos",    "tan",    "arcsin", "arccos",  "arctan",  "sinh",    "cosh",    "tanh",
        "arcsinh", "arccosh", "arctanh", "ln",  "log",    "exp",     "e",       "i",       "sec",     "csc",
        "cot",   "arcsec", "arccsc", "arccot", "csch",   "sech",    "coth",    "arccoth", "arcsech", "arccsch",
    };
    for (const char *w : kWords)
        list.append(QString::fromLatin1(w));
}
