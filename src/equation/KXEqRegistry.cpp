/*
 * Keeps the entries of the node kinds in one vector, with two hashes that lead from upper-case
 * command and from class name to an index in it. Instance() runs the init functions, which add
 * their kinds through Register(); the Find functions then look an entry up, and the Create
 * functions call its factory. Entities have a hash of their own that holds factories directly. The
 * plain reader at the end turns text into nodes character by character and needs no registered
 * command.
 */
#include "equation/KXEqRegistry.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqComposite.h"
#include "equation/KXEqGlyphs.h"
#include "equation/KXEqKindsExtra.h"
#include "equation/KXEqParser.h"
#include "equation/KXEqStyle.h"
#include "equation/KXEqRow.h"
#include "equation/KXEqText.h"
#include "equation/KXEqUtils.h"

// The object is made once and not deleted here, so a reference to it stays good until the program
// ends.
TKXEqRegistry &TKXEqRegistry::Instance()
{
    // Filled on the first call (UI thread). The flag is set before the init
    // functions run, so an init function that calls Instance() gets the
    // table being filled instead of re-entering a static initialiser.
    static TKXEqRegistry *registry = new TKXEqRegistry;
    static bool filled = false;
    if (!filled) {
        filled = true;
        // Init functions of the node kinds, in a fixed order.
        RegisterEqCoreKinds(*registry);
        RegisterEqCompositeKinds(*registry);
        RegisterEqStyleKinds(*registry);
        RegisterEqFenceKinds();
        RegisterEqAccentKinds();
        RegisterEqMatrixKinds();
        RegisterEqBigOpKinds();
        RegisterEqArithKinds();
        // Must come after RegisterEqCoreKinds, which installs the plain reader: the last reader
        // set is the one that counts.
        registry->SetTextReader(ReadEqText);
    }
    return *registry;
}

void TKXEqRegistry::RegisterEntity(const QString &entity, std::function<std::unique_ptr<TKXEqNode>()> create)
{
    m_entities.insert(entity.toLower(), std::move(create));
}

std::unique_ptr<TKXEqNode> TKXEqRegistry::CreateEntity(const QString &entity) const
{
    auto it = m_entities.find(entity.toLower());
    // An unknown entity and one registered with an empty function both give null.
    return it == m_entities.end() || !it.value() ? nullptr : it.value()();
}

// A known command replaces its entry in place. A known class name does so only for an entry
// without a command, so two commands may make the same class and each keeps its own entry. An
// index equal to the size means a new entry. Adding one can move the vector's storage, so pointers
// from FindCommand and FindClass must not be held across a call.
void TKXEqRegistry::Register(TKXEqKindEntry entry)
{
    const QString command = entry.command.toUpper();
    const QString cls = entry.className;
    std::size_t index = m_entries.size();
    if (!command.isEmpty() && m_byCommand.contains(command))
        index = m_byCommand.value(command);
    else if (!cls.isEmpty() && m_byClass.contains(cls) && entry.command.isEmpty())
        index = m_byClass.value(cls);
    if (index == m_entries.size())
        m_entries.push_back(std::move(entry));
    else
        m_entries[index] = std::move(entry);
    if (!command.isEmpty())
        m_byCommand.insert(command, index);
    // The first entry of a class keeps the name: when two commands make one class, FindClass
    // returns the one registered first.
    if (!cls.isEmpty() && !m_byClass.contains(cls))
        m_byClass.insert(cls, index);
}

const TKXEqKindEntry *TKXEqRegistry::FindCommand(const QString &command) const
{
    auto it = m_byCommand.find(command.toUpper());
    return it == m_byCommand.end() ? nullptr : &m_entries[it.value()];
}

const TKXEqKindEntry *TKXEqRegistry::FindClass(const QString &className) const
{
    auto it = m_byClass.find(className);
    return it == m_byClass.end() ? nullptr : &m_entries[it.value()];
}

std::unique_ptr<TKXEqNode> TKXEqRegistry::CreateByClass(const QString &className) const
{
    const TKXEqKindEntry *e = FindClass(className);
    return e && e->create ? e->create() : nullptr;
}

void RegisterEqCoreKinds(TKXEqRegistry &r)
{
    auto add = [&r](const char *cls, std::function<std::unique_ptr<TKXEqNode>()> create) {
        r.Register(TKXEqKindEntry{QString(), QString::fromLatin1(cls), 0, 0, std::move(create)});
    };
    add("TKXEqRow", [] { return std::make_unique<TKXEqRow>(); });
    add("TKXEqText", [] { return std::make_unique<TKXEqText>(); });
    add("TKXEqChar", [] { return std::make_unique<TKXEqChar>(QChar(u' ')); });
    add("TKXEqSymbol", [] { return std::make_unique<TKXEqSymbol>(QChar(u'a')); });
    add("TKXEqParen", [] { return std::make_unique<TKXEqParen>(QChar(u'(')); });
    add("TKXEqOp", [] { return std::make_unique<TKXEqOp>(0); });
    add("TKXEqSymbolW", [] { return std::make_unique<TKXEqSymbolW>(0); });
    r.SetTextReader(ReadPlainEqText);
}

// Columns in the errors are 1-based, hence i + 1. Nodes added before an error are not taken back
// here.
void ReadPlainEqText(TKXEqDocument &doc, const QString &text)
{
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            if (i + 1 >= n)
                throw EKXEqParseError(QStringLiteral("Unexpected end of text"), i + 1);
            const QChar e = text.at(++i);
            // The casts give both branches one pointer type, which the conditional operator needs.
            doc.Add(IsEqTextChar(e) ? static_cast<TKXEqNode *>(new TKXEqText(QString(e)))
                                    : static_cast<TKXEqNode *>(new TKXEqChar(e)));
            continue;
        }
        if (c == u'&') {
            const qsizetype end = text.indexOf(u';', i);
            if (end < 0)
                throw EKXEqParseError(QStringLiteral("Unterminated entity"), i + 1);
            // The operator and bracket tables are asked with "&" and ";" included, the symbol
            // table without: for "&sum;" at 0, `end` is 4, the entity has 5 characters and the
            // symbol name is "sum".
            const QString entity = text.mid(i, end - i + 1);
            int code = 0;
            QChar bracket;
            if (FindEqOpEntity(entity, code))
                doc.Add(new TKXEqOp(code));
            else if (FindEqBracketEntity(entity, bracket))
                doc.Add(new TKXEqParen(bracket));
            else if (FindEqSymbolEntity(entity.mid(1, entity.size() - 2), code))
                doc.Add(new TKXEqSymbolW(code));
            else
                throw EKXEqParseError(QStringLiteral("Unknown entity %1").arg(entity), i + 1);
            // Stops on the ";" so that the loop's own step moves past it.
            i = int(end);
            continue;
        }
        if (c == u'@' || c == u'{' || c == u'}' || c == u'_' || c == u';')
            throw EKXEqParseError(QStringLiteral("Unexpected character %1").arg(c), i + 1);
        // A character for which the document makes no node becomes a plain TKXEqChar.
        TKXEqNode *node = doc.CreateNodeForChar(c);
        doc.Add(node ? node : new TKXEqChar(c));
    }
}
