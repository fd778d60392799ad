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
#include <QStringList>
#include <QString>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

class TKXEqRegistry;
struct TKXEqKindEntry;

// The command names (upper case, ASCII letters and digits) as a tree of
// characters, so the scanner finds the longest run of letters that begins a
// command without making a text for each step.
class TKXEqCommandTrie
{
public:
    TKXEqCommandTrie() : m_nodes(1) {}
    // `entry`: the registered kind the command makes (null for the reader's own).
    void Add(const QString &name, const TKXEqKindEntry *entry);
    // The node after `node` on the character, or -1; the root is node 0.
    int Child(int node, QChar c) const;
    // The command ending at the node, or null when none does.
    const QString *Command(int node) const { return m_nodes[size_t(node)].command; }
    const TKXEqKindEntry *Entry(int node) const { return m_nodes[size_t(node)].entry; }
    // The node of a whole name, or -1.
    int Find(const QString &name) const;
    bool IsEmpty() const { return m_nodes.size() == 1; }

private:
    static int slot(QChar c);
    static constexpr int kSlots = 36; // A-Z, 0-9
    struct Node
    {
        int next[kSlots];
        const QString *command = nullptr;
        const TKXEqKindEntry *entry = nullptr;
        Node() { std::fill(std::begin(next), std::end(next), -1); }
    };
    std::vector<Node> m_nodes;
    std::vector<std::unique_ptr<QString>> m_names; // stable addresses for Command
};

constexpr int kEqMaxNesting = 200;

struct TKXEqToken
{
    TKXEqTok kind = TKXEqTok::Eof;
    int start = 0;  // 0-based offset
    int length = 0;
    QString command; // upper-case command name for Command tokens ("DIV", "SUP")
    const TKXEqKindEntry *entry = nullptr; // the kind the command makes, when the scanner knows it
};

class TKXEqParserScanner
{
public:
    // `commands`: every command name (upper case, without "@").
    TKXEqParserScanner(const QString &text, const QSet<QString> &commands);
    // The commands as a tree made once, which outlives the scanner.
    TKXEqParserScanner(const QString &text, const TKXEqCommandTrie &commands);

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
    TKXEqCommandTrie m_ownCommands;
    const TKXEqCommandTrie *m_commands;
    int m_sup = -1, m_sub = -1; // the nodes of SUP and SUB, made by "^" and "_"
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
    // The words after "@" in an equation text that the scanner reads as no
    // command ("FOO" for "@FOO{1}"), each once (without regard to case), in
    // order: the text cannot be read. Lets a text be checked without reading
    // it into a document. At most `limit` are listed; `count`, when given,
    // receives how many there are. Linear in the text.
    static QStringList UnknownCommands(const QString &text, qsizetype limit = std::numeric_limits<qsizetype>::max(),
                                       qsizetype *count = nullptr);
    // Whether the whole word (letters after "@") is a command.
    static bool IsCommand(const QString &word);
    // The letters after the "@" at `at` ("SUMM" of "@SUMM{1}").
    static QString CommandWordAt(const QString &text, qsizetype at);
    // Whether the character at `at` is escaped by a backslash before it.
    static bool IsEscapedAt(const QString &text, qsizetype at);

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
        TKXEqCommandTrie commands;
    };
    // Built again only when kinds were registered since the last parse.
    static const CommandTable &Commands();

    TKXEqDocument &m_doc;
    TKXEqParserScanner m_scanner;
    TKXEqToken m_look;
    int m_depth = 0;
};

// The "@CNUM" argument `number` ("1234.5", "." for the decimal point) as
// the reader shows it under the document's number options ("1,234.5"); a
// null text when it is no number.
QString FormatEqCommaNumber(const TKXEqDocument &doc, const QString &number);

// The reader the registry hands to TKXEqDocument::SetText.
void ReadEqText(TKXEqDocument &document, const QString &text);
