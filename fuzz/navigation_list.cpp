// The navigation lists a course server sends: a plain exercise list
// ("navigation"), a test with its results ("testresults") and a homework
// ("HomeworkResults").
#include "fuzz/FuzzSupport.h"

#include "player/NavigationList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    try {
        const TNavigationList list = ReadNavigationList(fuzz::bytes(data, size));
        for (const auto &item : list.items)
            if (!item)
                __builtin_trap();
    } catch (const QbException &) {
    }
    return 0;
}
