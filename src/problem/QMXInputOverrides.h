// The declarations of an answer kind's input side, one list for every
// kind that implements it; kept apart from QMXInputObject.h, which most of
// the system includes, so that the list is read only where it is used.
#pragma once

#include "problem/QMXInputObject.h"

// The input side an answer kind with a control of its own implements:
// taking the response from it, the correct answer shown, the input
// cleared, unlocked and locked, and the review state. Declared once here;
// each such kind says QMX_INPUT_OVERRIDES in its public part.
#define QMX_INPUT_OVERRIDES                                                                                          \
    void SaveResponse(TQMXControlInfo *info) override;                                                               \
    void ShowCorrectAnswer(TQMXControlInfo *info) override;                                                          \
    void ClearInput(TQMXControlInfo *info) override;                                                                 \
    void UnlockInput(TQMXControlInfo *info) override;                                                                \
    void LockInput(TQMXControlInfo *info) override;                                                                  \
    xml::XmlElement SaveState(xml::XmlElement &reviewParent) override;                                               \
    void LoadState(const xml::XmlElement &element) override;
