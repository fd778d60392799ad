// The format tables of this folder's kinds: the popup step and the detour
// link (see problem/QMXKindFormat.h).
#include "display/DisplayKinds.h"

#include "problem/QMXKindFormat.h"

namespace {

using T = TQMXAttrType;
using K = TQMXObjectKind;

const TQMXAttrFormat kPopupStepAttributes[] = {
    {"ishyperlink", T::Bool, "shown as linked words (hyperlinktext) instead of an icon"},
    {"hyperlinktext", T::Text, "the linked words, when ishyperlink is 1"},
    {"iconindex", T::Int, "the icon shown when ishyperlink is 0: 0 More Info, 1 Data Table, 2 Figure, 3 Graph/Chart, 4 Reference"},
    {"tooltiptext", T::Text, "the tip shown when the pointer rests on the link"},
    {"url", T::Text, "the web address opened when isweblink is 1"},
    {"isweblink", T::Bool, "a click opens url in the browser instead of a popup"},
    {"invisibletest", T::Bool, "hidden in a test"},
    {"rollover", T::Bool, "the popup opens when the pointer rests on the link, not on a click"},
    {"overridetooltip", T::Bool, "the tip replaces the popup's own title"},
    {"noprint", T::Bool, "the popup's steps are not printed with the problem"},
};
const TQMXElementFormat kPopupMessage{"message", "the steps the popup shows, with its size (cw, ch)",
                                      kMessageFormat.Attributes, kMessageFormat.Children};
const TQMXElementFormat *const kPopupStepChildren[] = {&kPopupMessage};
const TQMXElementFormat kPopupStepElement{"popupstep",
                                          "an icon or linked words in the text that open a popup of steps (or a "
                                          "web page)",
                                          kPopupStepAttributes, kPopupStepChildren, &kNamedObjectFormat};
const TQMXKindFormat kPopupStepFormat{K::PopupStep, "Popup step", &kPopupStepElement};

const TQMXElementFormat kDetourLinkElement{"detourlink",
                                           "a button in a step of a guided solution that starts the step's "
                                           "<detour> (the steps that explain it in more detail); hidden once the "
                                           "step is answered, never printed",
                                           {}, {}, &kNamedObjectFormat};
const TQMXKindFormat kDetourLinkFormat{K::DetourLink, "Detour link", &kDetourLinkElement};

} // namespace

void RegisterDisplayFormats()
{
    RegisterKindFormat(kPopupStepFormat);
    RegisterKindFormat(kDetourLinkFormat);
}
