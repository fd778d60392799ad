// The registration hook of this folder: the object kinds whose classes live
// in src/display (popup steps and detour links, the help an author puts into
// problem text) go into the object factory's tag table here.
#pragma once

// Registers the creator of every object kind built in this folder. A kind
// that already has a creator keeps it. Safe to call more than once; called
// by the library's start-up and the test mains.
void InitDisplayKinds();

// Registers the format tables of this folder's kinds (DisplayFormats.cpp).
// Called by InitDisplayKinds.
void RegisterDisplayFormats();
