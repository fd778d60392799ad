// Grading of the drawing grapher: the counts of drawn and required objects,
// then a search for an assignment of the required names to the drawn
// objects under which every rule holds.
//
// The search is a backtracking walk in lexicographic order of the
// assignments: drawn object i takes a required name only when that required
// object accepts it (kind, label, line style), so an assignment that fails
// the kind check at an early position is cut off with all its completions.
// Kind checks are made once per pair. A rule whose value depends only on the
// objects it names is evaluated once per placement of those objects: with
// rules about one or two objects each, most assignments are graded from
// remembered values. The rules of a complete assignment stop being evaluated
// once it can no longer beat the best assignment so far.
// The walk is capped; a capped search is logged and grades with the best
// assignment it found.
#include "graphing/grapher/QMXSDGrapher.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStepContent.h"

#include <numeric>
#include <unordered_map>

namespace {

const QString kNotEnough = QStringLiteral("Not enough objects have been drawn.");
const QString kTooMany = QStringLiteral("Too many objects have been drawn.");

QString exceptionText(const std::exception &e)
{
    if (const auto *qb = dynamic_cast<const QbException *>(&e))
        return qb->message();
    return QString::fromUtf8(e.what());
}

} // namespace

void TQMXSDGrapher::AssignRequiredNames(const std::vector<std::uint8_t> &assignment, TQMXEditObjectList &list)
{
    const bool fits = list.size() == assignment.size();
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->Name = fits && assignment[i] < m_required.size() ? m_required[assignment[i]]->Name : QString();
}

bool TQMXSDGrapher::MatchRequiredKinds(const std::vector<std::uint8_t> &assignment, TQMXEditObjectList &list)
{
    for (size_t i = 0; i < assignment.size(); ++i) {
        if (i >= list.size() || assignment[i] >= m_required.size())
            return false;
        if (!m_required[assignment[i]]->Accepts(*list[i]))
            return false;
    }
    return true;
}

int TQMXSDGrapher::EvaluateRules(TQMXEditObjectList &list, TQMXSDRule *&failing)
{
    TQMXEditObjectList *saved = m_current;
    m_current = &list;
    failing = nullptr;
    int count = 0;
    for (const auto &rule : m_rules) {
        if (rule->Message->RuleHolds())
            ++count;
        else if (!failing && rule->Message->NamesSteps())
            failing = rule.get();
    }
    m_current = saved;
    return count;
}

// One search over the assignments of names for one grading.
class TQMXSDGrapher::NameSearch
{
public:
    explicit NameSearch(TQMXSDGrapher &grapher)
        : g(grapher), n(int(grapher.m_required.size())), perm(size_t(n)), used(size_t(n), false),
          accepts(size_t(n) * size_t(n), Unknown), position(size_t(n))
    {
        remembered.resize(size_t(n));
        std::iota(remembered.begin(), remembered.end(), std::uint8_t(0));
        prepareMemos();
    }

    TQMXGradeCode Code = gcIncorrect;
    QString ErrorText;
    std::vector<std::uint8_t> remembered;
    long Assignments = 0;
    long Evaluations = 0;
    bool Capped = false;

    void Run()
    {
        TQMXEditObjectList *saved = g.m_current;
        g.m_current = &g.m_drawn;
        place(0);
        g.m_current = saved;
    }

private:
    enum Acceptance : std::int8_t { Unknown, Yes, No };

    // What a rule's value depends on: for each name it refers to, the
    // required objects of that name (whose drawn positions decide which
    // object the name finds).
    struct Memo {
        bool usable = false;
        std::vector<std::vector<std::uint8_t>> names;
        std::unordered_map<std::uint64_t, bool> values;
    };

    void prepareMemos()
    {
        memos.resize(g.m_rules.size());
        for (size_t k = 0; k < g.m_rules.size(); ++k) {
            TQMXSDMessage &message = *g.m_rules[k]->Message;
            Memo &memo = memos[k];
            if (message.Condition.trimmed().isEmpty() || !message.DependsOnlyOnReferences())
                continue;
            for (const QString &name : message.ReferencedNames()) {
                std::vector<std::uint8_t> required;
                for (int r = 0; r < n; ++r)
                    if (g.m_required[size_t(r)]->Name.compare(name, Qt::CaseInsensitive) == 0)
                        required.push_back(std::uint8_t(r));
                if (!required.empty())
                    memo.names.push_back(std::move(required));
            }
            // Eight positions of a byte each make the key.
            memo.usable = memo.names.size() <= 8;
        }
    }

    // False, and the search capped, when the evaluations are used up.
    bool countEvaluation()
    {
        if (Evaluations >= MaxRuleEvaluations) {
            Capped = true;
            return false;
        }
        ++Evaluations;
        return true;
    }

    // The rule's value, remembered per placement of the objects it names.
    bool ruleHolds(size_t k)
    {
        Memo &memo = memos[k];
        TQMXSDMessage &message = *g.m_rules[k]->Message;
        if (!memo.usable)
            return countEvaluation() && message.RuleHolds();
        std::uint64_t key = 0;
        for (const std::vector<std::uint8_t> &required : memo.names) {
            // The first drawn object that carries the name.
            std::uint8_t first = 0xFF;
            for (std::uint8_t r : required)
                first = std::min(first, position[r]);
            key = (key << 8) | first;
        }
        const auto found = memo.values.find(key);
        if (found != memo.values.end())
            return found->second;
        if (!countEvaluation())
            return false;
        const bool holds = message.RuleHolds();
        memo.values.emplace(key, holds);
        return holds;
    }

    // Returns true when the search is over.
    bool place(int position)
    {
        if (position == n)
            return evaluate();
        for (int r = 0; r < n; ++r) {
            if (used[size_t(r)])
                continue;
            if (++steps > MaxSearchSteps)
                return stop();
            perm[size_t(position)] = std::uint8_t(r);
            if (!accepted(r, position))
                continue;
            used[size_t(r)] = true;
            const bool over = place(position + 1);
            used[size_t(r)] = false;
            if (over)
                return true;
        }
        return false;
    }

    bool accepted(int r, int position)
    {
        std::int8_t &state = accepts[size_t(r) * size_t(n) + size_t(position)];
        if (state == Unknown) {
            try {
                state = g.m_required[size_t(r)]->Accepts(*g.m_drawn[size_t(position)]) ? Yes : No;
            } catch (const std::exception &e) {
                // The first assignment that reaches this pair is the one
                // remembered with the error.
                state = No;
                recordError(exceptionText(e), position);
            }
        }
        return state == Yes;
    }

    // The current prefix up to and including `position`, completed with the
    // unused names in order: the first assignment with that prefix.
    std::vector<std::uint8_t> completed(int position) const
    {
        std::vector<std::uint8_t> full(perm.begin(), perm.begin() + position + 1);
        std::vector<bool> taken(size_t(n), false);
        for (std::uint8_t r : full)
            taken[r] = true;
        for (int r = 0; r < n; ++r)
            if (!taken[size_t(r)])
                full.push_back(std::uint8_t(r));
        return full;
    }

    void recordError(const QString &message, int position)
    {
        ErrorText = TQMXStepContent::TextToXmlTextRuns(message);
        remembered = completed(position);
        g.FailingRule = nullptr;
    }

    bool evaluate()
    {
        if (Assignments >= MaxSearchAssignments)
            return stop();
        ++Assignments;
        try {
            g.AssignRequiredNames(perm, g.m_drawn);
            for (int i = 0; i < n; ++i)
                position[perm[size_t(i)]] = std::uint8_t(i);
            TQMXSDRule *failing = nullptr;
            const int m = countRules(failing);
            if (Capped) { // this assignment was not graded to its end
                --Assignments;
                return true;
            }
            if (m == int(g.m_rules.size())) {
                Code = gcCorrect;
                return true;
            }
            Code = gcIncorrect;
            if (m > best || g.MaxTries < 0) {
                best = m;
                g.FailingRule = failing;
                remembered = perm;
            }
        } catch (const std::exception &e) {
            recordError(exceptionText(e), n - 1);
        }
        return false;
    }

    // EvaluateRules, stopping early once this assignment cannot hold every
    // rule nor beat the best count (when the best decides the message).
    int countRules(TQMXSDRule *&failing)
    {
        TQMXEditObjectList *saved = g.m_current;
        g.m_current = &g.m_drawn;
        failing = nullptr;
        int count = 0;
        const int total = int(g.m_rules.size());
        const bool bestDecides = g.MaxTries >= 0;
        for (int i = 0; i < total; ++i) {
            TQMXSDRule *rule = g.m_rules[size_t(i)].get();
            const bool holds = ruleHolds(size_t(i));
            if (Capped)
                break;
            if (holds)
                ++count;
            else if (!failing && rule->Message->NamesSteps())
                failing = rule;
            const int possible = count + (total - i - 1);
            if (bestDecides && possible <= best && possible < total)
                break;
        }
        g.m_current = saved;
        return count;
    }

    bool stop()
    {
        Capped = true;
        return true;
    }

    TQMXSDGrapher &g;
    const int n;
    std::vector<std::uint8_t> perm;
    std::vector<bool> used;
    std::vector<std::int8_t> accepts;
    std::vector<std::uint8_t> position; // drawn position of each required object
    std::vector<Memo> memos;
    int best = -1;
    long steps = 0;
};

TQMXGrade TQMXSDGrapher::Judge(TQMXControlInfo *)
{
    // The given plots were collected as the answer was taken (SaveResponse).
    FailingRule = nullptr;
    LastSearchAssignments = 0;
    LastSearchEvaluations = 0;
    LastSearchCapped = false;

    const int n = GetRequiredObjectCount();
    const int d = GetDrawnObjectCount();
    if (n >= 1 && d == 0) {
        // Still an empty answer (it counts as not answered), but the
        // student is told what is missing rather than asked to fill in
        // boxes.
        return {gcEmpty, kNotEnough, 0};
    }
    if (d != n)
        return {gcWrongObjectCount, d < n ? kNotEnough : kTooMany, 0};
    if (n > 256) {
        // Names are held as bytes; content never comes near this.
        log(QStringLiteral("[Warning] Drawing grapher <%1> requires %2 objects; at most 256 can be graded.")
                .arg(Name())
                .arg(n));
        return {gcIncorrect, {}, 0};
    }

    NameSearch search(*this);
    search.Run();
    LastSearchAssignments = search.Assignments;
    LastSearchEvaluations = search.Evaluations;
    LastSearchCapped = search.Capped;
    if (search.Capped)
        log(QStringLiteral("[Warning] Drawing grapher <%1>: the search for names stopped after %2 assignments "
                           "and %3 rule evaluations; graded with the best assignment found.")
                .arg(Name())
                .arg(search.Assignments)
                .arg(search.Evaluations));

    TQMXGradeCode code = search.Code;
    if (code != gcCorrect && !search.ErrorText.isEmpty())
        code = gcIncorrectWithMessage;
    // A wrong drawing shows the names of the best assignment found.
    if (code != gcCorrect)
        AssignRequiredNames(search.remembered, m_drawn);
    return AllOrNothing(code, code == gcIncorrectWithMessage ? search.ErrorText : QString());
}
