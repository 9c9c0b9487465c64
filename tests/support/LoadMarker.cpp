// A library that says when something has loaded it: as it loads, it creates
// the file that KESTOVA_LOAD_MARKER names, if that is set. Tests hand it to
// code that must never load a library and then look for the file.
#include <cstdlib>
#include <fstream>

namespace {

[[gnu::constructor]] void LeaveMark()
{
    if (const char* pMarker = std::getenv("KESTOVA_LOAD_MARKER"))
        std::ofstream(pMarker) << "loaded\n";
}

} // namespace
