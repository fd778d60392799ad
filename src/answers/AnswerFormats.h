// The format tables of the answer kinds whose elements are checked at load
// and described in the authoring reference (see problem/QMXKindFormat.h).
#pragma once

// The field's rule and comma-number words, in the order of their values.
extern const char *const kFieldRuleWords;
extern const char *const kFieldCommaWords;

// Registers the tables of this folder's kinds. Called by InitAnswerKinds.
void RegisterAnswerFormats();
