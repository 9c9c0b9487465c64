#include "net/DownloadLimits.h"

#include "platform/ByteBudget.h"

namespace {

// Never destroyed: detached download workers may still draw on them while the
// process ends.
CByteBudget& PictureBudget()
{
    static auto* s_pBudget = new CByteBudget(kPictureBytesPerRun);
    return *s_pBudget;
}

CByteBudget& ListBudget()
{
    static auto* s_pBudget = new CByteBudget(kListBytesPerRun);
    return *s_pBudget;
}

} // namespace

HttpLimits PictureLimits()
{
    HttpLimits limits;
    limits.uMaxBytes = kMaxPictureBytes;
    limits.pBudget = &PictureBudget();
    return limits;
}

HttpLimits ListLimits()
{
    HttpLimits limits;
    limits.uMaxBytes = kMaxListBytes;
    limits.pBudget = &ListBudget();
    return limits;
}
