// Registers the display objects of this folder that take no answer:
// formula, time line and collection.
#pragma once

void RegisterDisplayObjectKinds();
