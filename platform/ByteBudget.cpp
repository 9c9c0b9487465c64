/*
 * Takes bytes with a compare-and-swap loop, so concurrent takers never overdraw the budget.
 */
#include "platform/ByteBudget.h"

bool CByteBudget::Take(uint64_t uBytes)
{
    uint64_t uLeft = m_uLeft.load();
    do {
        if (uLeft < uBytes)
            return false;
    } while (!m_uLeft.compare_exchange_weak(uLeft, uLeft - uBytes));
    return true;
}
