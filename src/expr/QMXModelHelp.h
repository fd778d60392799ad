// One line on what each model of the model library works out, for the
// authoring reference (see QMXModels.h for the models themselves).
#pragma once

#include <QString>

// The line for a model's name (any case, without "$"); empty for a name
// the table lacks.
QString ModelMeaning(const QString &name);
