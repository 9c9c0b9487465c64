// The steps that the main frame runs while it is built, before anything of the
// run downloads: clearing away the downloads an earlier run left half written,
// and, on the first run, copying the shipped lists from the program's "res"
// folder into the working folder.
//
// Nothing is ever started from the working folder: the program is installed
// and updated by the system's package manager, and the "Install Needed"
// setting that once handed over to an updater found there is only read.
#pragma once

// The suffix of a file that a download is still writing; it takes its final
// name only when complete.
inline constexpr char kPartialSuffix[] = ".part";

// Removes the "*.part" files of the working "res" folder and of its
// "CacheIcons" folder: what downloads left that were broken off by a crash or
// by the end of the program. Nothing else is touched, and no other folder.
// Must run before the run's first download starts, which would otherwise lose
// its file. The number of files removed.
int RemoveLeftoverDownloads();

// Copies the shipped lists (program folder + "\res\") into the working folder
// (GetResFolder); files already there are kept. False when the program folder
// is unknown or the working folder cannot be made.
bool CopyShippedData();
