// CVideoSource: what the video window needs of the engine that draws into it:
// the engine's handle for a render context, and a word when a new context is
// ready. The engine implements it, so that the video window and surface know
// nothing else of the engine.
#pragma once

struct mpv_handle;

class CVideoSource
{
public:
    virtual ~CVideoSource() = default;

    // The handle for a render context; null when the engine is not ready.
    virtual mpv_handle* GetHandle() const = 0;
    // Starts the video again, after the surface it draws on was made anew;
    // while a load waits for its first surface, lets that load go on.
    virtual void ReloadVideo() = 0;
};
