/*
 * Owns the models of one problem and resolves the names used in expressions to them. Construction
 * registers the formula models from the table below, parses them, then adds the coded models.
 * After that, calls go through FindModel, which looks up a lower-case index whose raw pointers
 * refer to objects owned by the model list. The two containers must therefore change together, as
 * they do in AddModel.
 */
#include "expr/QMXModelManager.h"

namespace {

struct FormulaModel {
    const char *name;
    // The order is the calling convention: the position of a name here is the position of its
    // value in the argument array.
    const char *params;
    // Parameters are referenced as "~Name". For Demand with A0=100, B0=2, DS0=10 and zeros
    // elsewhere this gives 100/2-(1/2)*10 = 45.
    const char *formula;
};

const FormulaModel kFormulaModels[] = {
    {"Demand", "DS0,A0,A1,A2,A3,A4,A5,A6,A7,A8,B0,B1,B2",
     "(~A0+~A1+~A2+~A3+~A4-~A5-~A6-~A7-~A8)/(~B0+~B1-~B2)-(1/(~B0+~B1-~B2))*~DS0"},
    {"Supply", "DS0,C0,C1,C2,C3,C4,C5,C6,C7,C8,D0,D1,D2",
     "-(~C0+~C1+~C2+~C3+~C4-~C5-~C6-~C7-~C8)/(~D0+~D1-~D2)+(1/(~D0+~D1-~D2))*~DS0"},
    {"CeilingPF", "DS0,PC", "~DS0*0.0+~PC"},
    {"FloorPC", "DS0,PF", "~DS0*0.0+~PF"},
    {"Quota", "DSY0,Quota", "~DSY0*0.0+~Quota"},
    {"CeilingDemand", "DS0,A0,A1,A2,B", "(~A0+~A1-~A2)-~B*~DS0"},
    {"CeilingSupply", "DS0,C0,C1,C2,D", "(~C0+~C1+~C2)+~D*~DS0"},
    {"FloorDemand", "DS0,A0,A1,A2,B", "(~A0+~A1-~A2)-~B*~DS0"},
    {"FloorSupply", "DS0,C0,C1,C2,D", "(~C0+~C1+~C2)+~D*~DS0"},
    {"TaxDemand", "DS0,A0,A1,A2,B,T", "(~A0+~A1-~A2-T)-~B*~DS0"},
    {"TaxSupply", "DS0,C0,C1,C2,D,T", "(~C0+~C1-~C2+T)+~D*~DS0"},
    {"BudgetConstraint", "DS0,Income,PX,PY", "~Income/~PY-~PX/~PY*~DS0"},
    {"DemandPC", "YCoordsD,A0,A1,A2,A3,A4,B0,B1,B2", "(~A0+~A1+~A2-~A3-~A4)-(~B0+~B1-~B2)*~YCoordsD"},
    {"SupplyPC", "YCoordsS,G0,G1,G2,G3,E,F,Production",
     "(-~F+(~F*~F-4*(~G0-~G1+~G2-~YCoordsS)*~E)^0.5)*~G3/(2*~E)+~Production"},
    {"CostsPC", "XCoordsCosts,G0,G1,G2,E,F", "(~G0+~G1-~G2)+~F*~XCoordsCosts+~E*(~XCoordsCosts)^2"},
    {"MonopolyDemand", "XCoordsMonop,A0,A1,A2,A3,A4,B", "(~A0+~A1+~A2+~A3+~A4)-~B*~XCoordsMonop"},
    {"MonopolyMarginalCost", "XCoordsMonop,C0,C1,C2,C3,C4,D", "(~C0+~C1+~C2-~C3-~C4)+~D*~XCoordsMonop"},
    {"MonopolyMarginalRevenue", "XCoordsMonop,A0,A1,A2,A3,A4,B", "(~A0+~A1+~A2+~A3+~A4)-2*~B*~XCoordsMonop"},
    {"Expenditure", "XCoords,I,AC,G,EX,AT,MPC,MTR,MPM", "~I+~AC+~G+~EX-~MPC*~AT+(~MPC*(1-~MTR)-~MPM)*~XCoords"},
    {"QuotaDemand", "DSY0,A0,A1,A2,B", "(~A0+~A1-~A2)/~B-~DSY0/~B"},
};

} // namespace

// The handler has to be in place before registration, which may already report through it.
TQMXModelManager::TQMXModelManager(std::function<void(const QString &)> onError) : m_onError(std::move(onError))
{
    RegisterBuiltinModels();
}

TQMXModelManager::~TQMXModelManager() = default;

void TQMXModelManager::AddModel(std::unique_ptr<TQMXModelDef> model)
{
    // The key is taken and the clash checked before anything is stored, so a refused model leaves
    // both containers unchanged.
    const QString key = model->Name.toLower();
    if (m_index.contains(key))
        throw EQMXExprError(QStringLiteral("Model %1 is already registered").arg(model->Name));
    m_index.insert(key, model.get());
    m_models.push_back(std::move(model));
}

void TQMXModelManager::RegisterBuiltinModels()
{
    // The raw pointers stay valid after the move into the list, because moving a unique_ptr does
    // not move the model.
    std::vector<TQMXModelDefExpr *> formulas;
    for (const FormulaModel &f : kFormulaModels) {
        auto model = std::make_unique<TQMXModelDefExpr>(QLatin1String(f.name), QLatin1String(f.params), QLatin1String(f.formula));
        formulas.push_back(model.get());
        AddModel(std::move(model));
    }
    // A formula that does not parse stays registered and evaluates to 0.
    for (TQMXModelDefExpr *model : formulas) {
        // Caught per model, so one bad formula does not stop the others from being registered.
        try {
            model->Prepare();
        } catch (const QbException &) {
            if (m_onError)
                m_onError(QStringLiteral("Error model definition %1 - %2").arg(model->Name, model->ErrorText()));
        }
    }
    for (auto &model : CreateCodedModels())
        AddModel(std::move(model));
}

TQMXModelDef *TQMXModelManager::FindModel(const QString &name) const
{
    // Just one leading "$" is dropped, so "$PV", "PV" and "pv" share the key "pv".
    QString key = name.startsWith(QLatin1Char('$')) ? name.mid(1) : name;
    if (key.isEmpty())
        throw EQMXExprError(QStringLiteral("A model name is required"));
    return m_index.value(key.toLower(), nullptr);
}

QStringList TQMXModelManager::UnknownCalls(const QString &text) const
{
    QStringList unknown;
    const qsizetype len = text.size();
    // The search resumes right after the last "$", not after the call, so calls nested in an
    // argument list are found too.
    for (qsizetype at = text.indexOf(u'$'); at >= 0; at = text.indexOf(u'$', at + 1)) {
        qsizetype end = at + 1;
        if (end >= len || !text[end].isLetter())
            continue;
        while (end < len && (text[end].isLetterOrNumber() || text[end] == u'_'))
            ++end;
        qsizetype open = end;
        while (open < len && text[open].isSpace())
            ++open;
        // A "$" before a word that opens no argument list is a currency sign
        // or a number, not a call.
        if (open >= len || text[open] != u'(')
            continue;
        const QString name = text.mid(at + 1, end - at - 1);
        // The name starts with a letter here, so FindModel cannot raise for an empty one.
        if (!FindModel(name) && !unknown.contains(name, Qt::CaseInsensitive))
            unknown << name;
    }
    return unknown;
}

QStringList TQMXModelManager::Names() const
{
    QStringList names;
    for (const auto &model : m_models)
        names << model->Name;
    return names;
}

int TQMXModelManager::GetArgCount(const QString &name) const
{
    TQMXModelDef *model = name.isEmpty() ? nullptr : FindModel(name);
    return model ? model->ArgCount : 0;
}

// The argument count is not compared with ArgCount; each model deals with missing arguments
// itself.
Variant TQMXModelManager::CallModel(const QString &name, const Variant &arguments)
{
    TQMXModelDef *model = FindModel(name);
    if (!model)
        throw EQMXExprError(QStringLiteral("Model %1 does not exist.").arg(name));
    return model->Evaluate(arguments);
}
