// The home servers: an ordered list of base addresses in ServerSettings.txt,
// and the choice of the first one that answers.
//
// The list file is a scrambled element document whose root holds a VERSION and
// one URL per server, in order of preference; each address ends with "/", since
// file names are appended to it directly. Nothing is remembered between calls:
// every choice tries the list from the top.
#pragma once

#include "util/MyString.h"

#include <atomic>
#include <vector>

inline constexpr char kServerSettingsFile[] = "ServerSettings.txt";

// Base + probe file name is tried for each server in list order (a connection
// check with a short time-out); the first base that answers, or empty when
// none does or the list is empty.
CMyString FindAnsweringServer(const CMyString& strProbeFile);
// The base addresses of the server list, in order; asks the settings store.
std::vector<CMyString> LoadServerAddresses();
// The same over a list read before, from any thread: no settings are read.
// Gives up, with an empty answer, before each next try once bStop is set.
CMyString FindAnsweringServer(const std::vector<CMyString>& servers, const CMyString& strProbeFile,
                              const std::atomic<bool>& bStop);
