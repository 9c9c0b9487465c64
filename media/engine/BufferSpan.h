// CBufferSpan: what the media engine holds of a stream, in seconds of the
// stream's own clock: the oldest moment it can go back to, the newest it has
// received, and where the sound is. A live stream keeps coming into this
// buffer while it is paused, so the newest moment moves on without the sound.
// A plain value; bValid is false when nothing plays or the engine cannot say.
#pragma once

#include <cstdint>

struct CBufferSpan
{
    bool bValid = false;
    double dStart = 0.0;
    double dEnd = 0.0;
    double dPosition = 0.0;
    // Bytes received and not yet played: what a long pause fills.
    int64_t nAheadBytes = 0;
};
