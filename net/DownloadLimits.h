// The bounds of each kind of download the program makes, in one place: how
// many bytes one reply of the kind may have, and how many all of them together
// may take in one run. The caps are generous for real content (a station icon
// is a few hundred bytes, a whole catalogue a few megabytes) and small enough
// that no server can fill the disk or the memory through them.
#pragma once

#include "platform/Http.h"

#include <cstdint>

// A picture: a station or folder icon, a default icon, a search engine's picture.
inline constexpr uint64_t kMaxPictureBytes = 256 * 1024;
// A list file of the working folder (the index, a category, the engines, the servers).
inline constexpr uint64_t kMaxListBytes = 16 * 1024 * 1024;
// The update manifest.
inline constexpr uint64_t kMaxManifestBytes = 1024 * 1024;
// All pictures of one run together: a catalogue may name tens of thousands of
// icon addresses, each of which could otherwise bring its full cap.
inline constexpr uint64_t kPictureBytesPerRun = 64 * 1024 * 1024;
// All lists of one run together, for the same reason: an index may name any
// number of categories.
inline constexpr uint64_t kListBytesPerRun = 64 * 1024 * 1024;

// The limits of a picture download, drawing on the run's picture budget.
HttpLimits PictureLimits();
// The limits of a list download, drawing on the run's list budget.
HttpLimits ListLimits();
