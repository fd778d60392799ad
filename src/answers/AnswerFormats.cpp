#include "answers/AnswerFormats.h"

#include "problem/QMXKindFormat.h"

const char *const kFieldRuleWords = "anyform|similarform|exact|text|reducednum|numeric|numericfrac|numericmult|"
                                    "noevalfrac|noreducefrac|nodecimalequiv";
const char *const kFieldCommaWords = "allowed|notallowed|required";

namespace {

using T = TQMXAttrType;
using K = TQMXObjectKind;

// ---- field ----

const TQMXAttrFormat kFieldAttributes[] = {
    {"format", T::Text, "number mask of the shown answer (\"#,###.##\", \"$#,###\", \"#.#%\")"},
    {"tol", T::Expr, "tolerance of a numeric answer: a number, or a percentage such as \"1%\""},
    {"rule", T::Word, "how an answer is compared with the solutions", kFieldRuleWords},
    {"commanumber", T::Word, "whether a number may, may not or must be typed with thousands commas",
     kFieldCommaWords},
    {"allsolutions", T::Bool, "every solution must be given (a list answer)"},
    {"enforceformatting", T::Bool, "the answer must be typed in the field's format"},
    {"orderedpairs", T::Bool, "the answer is an ordered pair (x, y)"},
    {"nofunc", T::Bool, "functions may not be typed in the answer"},
    {"dispans", T::Text, "the answer shown to the student in place of the first solution"},
    {"ignorespaces", T::Bool, "a text answer is compared without spaces (default 1)"},
    {"ignorecase", T::Bool, "a text answer is compared without regard to case (default 1)"},
    {"width", T::Int, "width of the field in characters"},
};
const TQMXElementFormat kFieldElement{"field", "an answer typed into an equation field, graded by its rule",
                                      kFieldAttributes, {}, &kAnswerObjectFormat};
const TQMXKindFormat kFieldFormat{K::Field, "Field", &kFieldElement};

// ---- essay ----

const TQMXElementFormat kSampleAnswerMsg{"sampleanswermsg",
                                         "the sample answer: the steps shown as the essay's correct answer "
                                         "(\"ES1.output\" shows it in text)",
                                         kMessageFormat.Attributes, kMessageFormat.Children};
const TQMXElementFormat *const kEssayChildren[] = {&kSampleAnswerMsg};
const TQMXElementFormat kEssayElement{"essay",
                                      "a written answer in a small rich-text editor with the symbol palette; it is "
                                      "saved for the instructor and counts as answered once not empty",
                                      {}, kEssayChildren, &kAnswerObjectFormat};
const TQMXKindFormat kEssayFormat{K::Essay, "Essay", &kEssayElement};

} // namespace

void RegisterAnswerFormats()
{
    RegisterKindFormat(kFieldFormat);
    RegisterKindFormat(kEssayFormat);
}
