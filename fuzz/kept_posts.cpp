// The file of results kept for a later send: whatever it holds, reading it
// ends in posts or in an error, and what reads writes back the same.
#include "fuzz/FuzzSupport.h"

#include "player/KeptPostStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    try {
        const QList<TOutgoingPost> posts = KeptPosts::Parse(fuzz::bytes(data, size));
        const QList<TOutgoingPost> again = KeptPosts::Parse(KeptPosts::Serialize(posts));
        if (again.size() != posts.size())
            __builtin_trap();
        for (qsizetype i = 0; i < posts.size(); ++i)
            if (again[i].Body != posts[i].Body || again[i].URL != posts[i].URL || again[i].UserId != posts[i].UserId)
                __builtin_trap();
    } catch (const QbException &) {
    }
    return 0;
}
