// The equation text reader: a scanner for the tokens of the equation text
// language and a recursive-descent reader that builds the node tree straight
// into a document.
//
// The reader is generic over the registry of node kinds: "@" followed by any
// registered command makes that kind, and the node reads what follows its
// command (see TKXEqArgReader). Only the commands that make no node of their
// own are known here: "{...}" groups, @NUM, NUM(...), @CNUM, @CURR, @NEGP,
// and @MNUM / @MIX outside authoring documents (the whole part followed by a
// fraction).
//
// Errors raise EKXEqParseError with the reader's message and the column of
// the token where reading stopped; the first character of the first line is
// column 2, as the document's error message expects. Nesting of groups and
// arguments is limited to kEqMaxNesting levels so that no text can exhaust
// the stack while reading or laying out.
#pragma once

#include "equation/KXEqArgReader.h"

#include <QSet>
#include <QString>

class TKXEqRegistry;

constexpr int kEqMaxNesting = 200;

struct TKXEqToken
{
    TKXEqTok kind = TKXEqTok::Eof;
    int start = 0;  // 0-based offset
    int length = 0;
    QString command; // upper-case command name for Command tokens ("DIV", "SUP")
};

class TKXEqParserScanner
{
public:
    // `commands`: every command name (upper case, without "@"); `prefixes`:
    // every non-empty prefix of them (computed when not given).
    TKXEqParserScanner(const QString &text, const QSet<QString> &commands, const QSet<QString> *prefixes = nullptr);

    TKXEqToken Next();
    QString TokenText(const TKXEqToken &t) const { return m_text.mid(t.start, t.length); }
    // Column of an offset: on the first line the first character is column 2;
    // after a line break the distance from the line-break character.
    int ColumnAt(int offset) const;

    static bool IsTextChar(QChar c);
    static bool IsEscapable(QChar c);

private:
    // The character at `i`, with code 0 past the end and for codes 0 and 26.
    QChar At(int i) const;

    QString m_text;
    const QSet<QString> &m_commands;
    QSet<QString> m_ownPrefixes;
    const QSet<QString> *m_prefixes;
    int m_pos = 0;
};

class TKXEqParser final : public TKXEqArgReader
{
public:
    TKXEqParser(TKXEqDocument &document, const QString &text);

    // Reads the whole text into the document.
    void Execute();

    TKXEqTok Peek() const override { return m_look.kind; }
    QString PeekText() const override { return m_scanner.TokenText(m_look); }
    QString Expect(TKXEqTok kind) override;
    bool Accept(TKXEqTok kind) override;
    void ReadRow(TKXEqRow &row) override;
    [[noreturn]] void Fail(const QString &message) override;
    TKXEqDocument &Document() const override { return m_doc; }

    // Every command the scanner knows: the registered ones and the built-in.
    static QSet<QString> CommandSet(const TKXEqRegistry &registry);

private:
    QString Get();
    bool StartsNode() const;
    void ReadNode(TKXEqRow &target);
    void ReadEntity(TKXEqRow &target, const QString &text);
    void ReadCommand(TKXEqRow &target);
    void ReadMixedNumber(TKXEqRow &target);
    QString ReadNumber();
    void ReadCNum(TKXEqRow &target);
    void ReadCurr(TKXEqRow &target);
    void ReadNegP(TKXEqRow &target);
    void ReadNumParen(TKXEqRow &target);

    struct CommandTable
    {
        std::size_t entries = 0;
        QSet<QString> commands;
        QSet<QString> prefixes;
    };
    // Built again only when kinds were registered since the last parse.
    static const CommandTable &Commands();

    TKXEqDocument &m_doc;
    TKXEqParserScanner m_scanner;
    TKXEqToken m_look;
    int m_depth = 0;
};

// The reader the registry hands to TKXEqDocument::SetText.
void ReadEqText(TKXEqDocument &document, const QString &text);
