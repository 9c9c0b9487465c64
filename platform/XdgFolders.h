// The per-user base folders of the desktop, found the way the XDG base
// directory convention says: the variable when it holds an absolute path, else
// its documented default below $HOME; and the private folder of the user's
// locks. Every result is a system path without a trailing "/"; an empty result
// means that the folder cannot be known.
#pragma once

#include "util/MyString.h"

// $XDG_CONFIG_HOME, else $HOME/.config.
CMyString GetConfigHome();
// $XDG_DATA_HOME, else $HOME/.local/share.
CMyString GetDataHome();
// $XDG_CACHE_HOME, else $HOME/.cache.
CMyString GetCacheHome();
// One of the user's own folders named in $XDG_CONFIG_HOME/user-dirs.dirs
// (pKind "MUSIC" reads XDG_MUSIC_DIR), with "$HOME" expanded; when the file
// does not name it as an absolute or $HOME path, $HOME/pDefault.
CMyString GetUserFolder(const char* pKind, const char* pDefault);
// A folder for the user's locks that no other user can write to, so that
// nobody else can hold or plant the user's lock files: $XDG_RUNTIME_DIR when
// it is such a folder, else "kestova-<uid>" in the temp folder ($TMPDIR, else
// /tmp), else "kestova" in GetCacheHome(); either of the last two is made 0700
// when missing. A folder is taken only when it is a real directory (not a
// symbolic link) of this user that group and others cannot write, and the
// folder it is made in is this user's or root's and lets nobody else rename
// it away (not writable by others, or sticky). Empty when none is safe.
CMyString GetPrivateRuntimeFolder();
