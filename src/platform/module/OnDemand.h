// Parts of the system that few sessions need and that bring large libraries
// with them (the HTTP stack with its Kerberos and proxy chain, the zip reader
// with its crypto library) live in a separate module beside the main library,
// loaded the first time one of them is used. A problem opened from disk then
// never maps, relocates or faults in those libraries.
//
// A folder moves a part out by putting its source under an `ondemand/`
// sub-folder and exporting one extern "C" entry point from it, which returns
// an object behind an abstract interface that the folder declares header-only
// (the module links none of the main library's code). Where the part is
// linked into the same program (the static core of tests and benchmarks), the
// folder's weak reference to the entry point is already bound and no module
// is loaded.
#pragma once

namespace ondemand {

using Entry = void (*)();

// The entry point `symbol` of the on-demand module, loading the module on the
// first call. Throws QbException with the reason when the module or the
// symbol cannot be found.
Entry entry(const char *symbol);

// The linked entry point when there is one, else the module's.
template <class F>
F *entry(F *linked, const char *symbol)
{
    return linked ? linked : reinterpret_cast<F *>(entry(symbol));
}

} // namespace ondemand

// Declares a weak reference to an on-demand entry point (null unless the part
// is linked into the program).
#define QB_ONDEMAND_ENTRY(ret, name, params) extern "C" __attribute__((weak)) ret name params
