/*
 * Looks up the on-demand module's factory by name, calls it and takes ownership of the pointer it
 * returns.
 */
#include "platform/print/Printer.h"

#include "platform/module/OnDemand.h"

QB_ONDEMAND_ENTRY(print::Printer *, qbx_print_new_printer, ());

namespace print {

std::unique_ptr<Printer> newPrinter()
{
    auto *make = ondemand::entry(qbx_print_new_printer, "qbx_print_new_printer");
    return std::unique_ptr<Printer>(make());
}

} // namespace print
