// The models of one problem: the built-in formula and coded models, found by
// name without regard to case and with or without the leading "$".
#pragma once

#include "expr/QMXModels.h"

#include <QHash>
#include <functional>
#include <memory>

class TQMXModelManager
{
public:
    // `onError` receives the message of a formula model that does not parse
    // at registration (the problem logs it); it may be empty.
    explicit TQMXModelManager(std::function<void(const QString &)> onError = {});
    ~TQMXModelManager();

    // Raises when the name is taken.
    void AddModel(std::unique_ptr<TQMXModelDef> model);
    // Leading "$" removed; none when no model has the name. Raises for an empty name.
    TQMXModelDef *FindModel(const QString &name) const;
    // The model's ArgCount, 0 when there is none.
    int GetArgCount(const QString &name) const;
    // Raises "Model %s does not exist." for an unknown name.
    Variant CallModel(const QString &name, const Variant &arguments);

    // The names called as "$Name(" in an expression text that no model has,
    // each once, in order ("PVV" for "$PVV(1, 2)").
    QStringList UnknownCalls(const QString &text) const;
    // Every model's name, in registration order.
    QStringList Names() const;

    int Count() const { return int(m_models.size()); }
    TQMXModelDef *Model(int index) const { return m_models.at(size_t(index)).get(); }

private:
    void RegisterBuiltinModels();

    std::function<void(const QString &)> m_onError;
    std::vector<std::unique_ptr<TQMXModelDef>> m_models;
    QHash<QString, TQMXModelDef *> m_index; // lower-case name
};
