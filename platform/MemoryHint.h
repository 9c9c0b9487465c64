// CMemoryHint: tells the kernel how the program means to use a block of its
// memory. A large buffer filled at once (a playlist read whole, the text of
// My Stations) is best backed by 2 MiB pages where the kernel offers them on
// request: one page fault instead of 512, and on a virtual machine the faults
// are most of the cost of filling such a buffer. Only a hint: where the kernel
// declines, nothing changes.
#pragma once

#include <cstddef>

class CMemoryHint
{
public:
    // Buffers smaller than this gain nothing worth a system call.
    static constexpr size_t kLargeBytes = size_t(4) << 20;

    // Asks for large pages for the whole 2 MiB pages inside the block; call
    // before the block is first written.
    static void PreferLargePages(void* pData, size_t uBytes);
};
