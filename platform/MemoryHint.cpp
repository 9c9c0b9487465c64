#include "platform/MemoryHint.h"

#include <cstdint>
#include <sys/mman.h>

void CMemoryHint::PreferLargePages(void* pData, size_t uBytes)
{
    constexpr uintptr_t kPageBytes = uintptr_t(2) << 20;
    if (pData == nullptr || uBytes < kLargeBytes) {
        return;
    }
    // The pages at either end may hold other allocations: only the inside is asked for.
    const auto uStart = reinterpret_cast<uintptr_t>(pData);
    const uintptr_t uFirst = (uStart + kPageBytes - 1) & ~(kPageBytes - 1);
    const uintptr_t uEnd = (uStart + uBytes) & ~(kPageBytes - 1);
    if (uEnd > uFirst) {
        ::madvise(reinterpret_cast<void*>(uFirst), uEnd - uFirst, MADV_HUGEPAGE);
    }
}
