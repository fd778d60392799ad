// The parser's side of a node kind's syntax. The equation text reader knows
// no node kind by name: it looks the command up in the registry, makes the
// node, appends it to the row it is filling and then lets the node read what
// follows the command through this interface. Composites read
// "{" row {";" row} "}" by default; kinds with other syntax (matrix groups,
// the point change of a size node, the name of an @INPUT field) override
// ReadArgs and drive the reader themselves.
#pragma once

#include <QString>

class TKXEqDocument;
class TKXEqRow;
struct TKXEqKindEntry;

// Token kinds of the equation text scanner.
enum class TKXEqTok {
    Eof,        // end of text
    Text,       // a run of text characters
    Entity,     // "&name;"
    Literal,    // a backslash and one escapable character
    Operator,   // * + , / < = >
    Minus,      // -
    Dollar,     // a currency sign
    Paren,      // [ or ]
    RParen,     // )
    LParen,     // (
    LBrace,     // {
    RBrace,     // }
    Separator,  // ;
    Command,    // "@" and a command name, "^" or "_"
    NumParen,   // "NUM("
    NoSymbol,   // anything that forms no token
};

// The message reported when `kind` was expected ("\"{\" expected").
QString EqTokExpectedMessage(TKXEqTok kind);

class TKXEqArgReader
{
public:
    virtual ~TKXEqArgReader() = default;

    virtual TKXEqTok Peek() const = 0;
    // The lookahead token's text as written.
    virtual QString PeekText() const = 0;
    // Accepts the lookahead when it is `kind` and answers its text; otherwise
    // reports "<kind> expected" at the lookahead (throws).
    virtual QString Expect(TKXEqTok kind) = 0;
    // Accepts the lookahead when it is `kind`.
    virtual bool Accept(TKXEqTok kind) = 0;
    // Reads nodes into `row` until "}", ";", the end of text or a token that
    // starts no node. Nesting is limited; deeper text is a syntax error.
    virtual void ReadRow(TKXEqRow &row) = 0;
    // Reports a syntax error at the lookahead (throws EKXEqParseError).
    [[noreturn]] virtual void Fail(const QString &message) = 0;
    // The document being filled.
    virtual TKXEqDocument &Document() const = 0;
};

// Node kinds that read text after their command implement this. A kind
// without it takes nothing after its command.
class TKXEqArgsReadable
{
public:
    virtual ~TKXEqArgsReadable() = default;
    // `entry` is the registry entry of the command that made the node.
    virtual void ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry) = 0;
};
