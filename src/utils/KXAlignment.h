// Vertical alignment of text or a label in its box, shared by the equation
// label and the graph's labels so both can be used in one unit.
#pragma once

enum TKXVAlignment { taTop, taBottom, taMiddle };
