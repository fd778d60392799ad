// The one table from equation command (and node class name) to node kind.
// The equation text reader asks it which kind a command makes; the editor's
// undo asks it by class name. Each node kind registers one entry from its
// folder's init function, called in a fixed order when the table is first
// used (see KXEqRegistry.cpp), so adding a kind touches no other kind.
//
// The init functions may call Instance() themselves: they see the table
// being filled.
//
// The table also holds the equation text reader that TKXEqDocument::SetText
// calls (see KXEqParser.h). A plain reader stays available for tests of the
// core kinds: it reads characters, backslash escapes and the operator,
// symbol and bracket entities, and reports any "@" command as an error.
#pragma once

#include "equation/KXEqNode.h"

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

// A syntax error of the equation text reader: the reader's message, the
// 1-based column where it stopped and, when the reader knows it, the 0-based
// offset of that place in the text (-1 otherwise).
class EKXEqParseError : public EKXEqError
{
public:
    EKXEqParseError(const QString &message, int column, int offset = -1)
        : EKXEqError(message), m_column(column), m_offset(offset)
    {
    }
    int Column() const { return m_column; }
    int Offset() const { return m_offset; }

private:
    int m_column;
    int m_offset;
};

using TKXEqTextReader = std::function<void(TKXEqDocument &document, const QString &text)>;

struct TKXEqKindEntry
{
    QString command;   // the word after "@" ("DIV"), empty for kinds without a command
    QString className; // "TKXEqDivide"
    int minArgs = 0;   // argument groups the command takes
    int maxArgs = 0;
    std::function<std::unique_ptr<TKXEqNode>()> create;
};

class TKXEqRegistry
{
public:
    // The table, filled by the init functions on first use.
    static TKXEqRegistry &Instance();

    // A later entry with the same command or class name replaces the earlier.
    void Register(TKXEqKindEntry entry);
    // Without regard to case.
    const TKXEqKindEntry *FindCommand(const QString &command) const;
    const TKXEqKindEntry *FindClass(const QString &className) const;
    std::unique_ptr<TKXEqNode> CreateByClass(const QString &className) const;
    const std::vector<TKXEqKindEntry> &Entries() const { return m_entries; }

    // Entities that make a node kind ("&sum;"), matched without regard to
    // case; the reader tries them after the operators, symbols and brackets.
    void RegisterEntity(const QString &entity, std::function<std::unique_ptr<TKXEqNode>()> create);
    std::unique_ptr<TKXEqNode> CreateEntity(const QString &entity) const;

    void SetTextReader(TKXEqTextReader reader) { m_reader = std::move(reader); }
    const TKXEqTextReader &TextReader() const { return m_reader; }

private:
    TKXEqRegistry() = default;
    std::vector<TKXEqKindEntry> m_entries;
    QHash<QString, std::size_t> m_byCommand;
    QHash<QString, std::size_t> m_byClass;
    QHash<QString, std::function<std::unique_ptr<TKXEqNode>()>> m_entities;
    TKXEqTextReader m_reader;
};

// Registers the row, text and glyph kinds and the plain reader.
void RegisterEqCoreKinds(TKXEqRegistry &registry);
// The plain reader (see the header comment).
void ReadPlainEqText(TKXEqDocument &document, const QString &text);
